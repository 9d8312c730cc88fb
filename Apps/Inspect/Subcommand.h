#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zuvo::inspect {

/// One subcommand of `zuvo-inspect`: `zuvo-inspect NAME ARGS...`. `run` gets the arguments after
/// the name, writes its result (JSON) to `out` and diagnostics to `err`, and returns the exit code.
struct Subcommand {
    std::string name;
    std::string arguments;  // for the usage text, e.g. "FILE"
    std::string summary;
    std::function<int(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)> run;
};

/// Every subcommand, in the order the usage text lists them (see Subcommands.cpp).
const std::vector<Subcommand>& subcommands();

/// The whole tool: picks the subcommand named by `arguments[0]` and runs it.
int runInspect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

/// Exit codes shared by the subcommands.
inline constexpr int exitOk = 0;
/// The input was read but yields an error value (which is printed).
inline constexpr int exitFailure = 1;
/// Wrong arguments, or an input that cannot be read.
inline constexpr int exitUsage = 2;

}  // namespace zuvo::inspect
