/*
 * Holds the table that ties each subcommand's name and usage text to the function that runs it.
 */
#include "Subcommand.h"

#include "ContentCommand.h"
#include "M3U8Command.h"
#include "QualitiesCommand.h"
#include "SRTCommand.h"

namespace zuvo::inspect {

// Built on the first call and kept until the process ends, so the reference stays valid. For m3u8,
// qualities and srt the argument text repeats the command's own usage line; change both together.
const std::vector<Subcommand>& subcommands() {
    // One line per subcommand; each lives in a file of its own.
    static const std::vector<Subcommand> table = {
        {"content", "FILE", "decode a content-service answer as the remote provider does; print the content as JSON",
         runContentCommand},
        {"m3u8", "[--master|--media] [--timeout SECONDS] FILE|URL", "parse an HLS playlist with the kit's parser; print the model as JSON",
         runM3U8Command},
        {"qualities", "[--timeout SECONDS] URL", "load a master playlist as the HLS engine does; print its quality records",
         runQualitiesCommand},
        {"srt", "[--timeout SECONDS] FILE|URL", "parse SubRip subtitles as the subtitle plugin does; print the cues as JSON", runSRTCommand},
    };
    return table;
}

}  // namespace zuvo::inspect
