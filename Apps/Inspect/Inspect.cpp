/*
 * Dispatches a command line: the first argument is looked up by exact name in the subcommands()
 * table, and the entry's `run` gets the rest and decides the exit code. The usage text is built
 * from the same table, so a new entry shows up in both.
 */
#include "Subcommand.h"

namespace zuvo::inspect {
namespace {

void printUsage(std::ostream& err) {
    err << "usage: zuvo-inspect COMMAND ARGS...\n\ncommands:\n";
    for (const auto& command : subcommands()) {
        err << "  " << command.name << " " << command.arguments << "\n      " << command.summary << "\n";
    }
}

}  // namespace

int runInspect(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty() || arguments[0] == "-h" || arguments[0] == "--help") {
        printUsage(err);
        // Help that was asked for is a success; an empty command line prints the same text but
        // counts as wrong usage.
        return arguments.empty() ? exitUsage : exitOk;
    }
    for (const auto& command : subcommands()) {
        if (command.name == arguments[0]) {
            return command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()), out, err);
        }
    }
    err << "zuvo-inspect: unknown command \"" << arguments[0] << "\"\n";
    printUsage(err);
    return exitUsage;
}

}  // namespace zuvo::inspect
