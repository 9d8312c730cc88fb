#include "Subcommand.h"

#include "ContentCommand.h"

namespace zuvo::inspect {

const std::vector<Subcommand>& subcommands() {
    // One line per subcommand; each lives in a file of its own.
    static const std::vector<Subcommand> table = {
        {"content", "FILE", "decode a content-service answer as the remote provider does; print the content as JSON",
         runContentCommand},
    };
    return table;
}

}  // namespace zuvo::inspect
