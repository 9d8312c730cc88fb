/*
 * Drops the program name and returns runInspect's code as the exit status.
 */
#include "Subcommand.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = zuvo::inspect::runInspect(arguments, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
