/*
 * Parses the command line and runs the demo; bad arguments exit with 2 and the usage on standard
 * error, while help exits with 0.
 */
#include "DemoApp.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = zuvo::demo::parseDemoOptions(arguments);
    if (!parsed.options) {
        std::cerr << "zuvo-demo: " << parsed.error << "\n\n" << zuvo::demo::demoUsage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << zuvo::demo::demoUsage();
        return 0;
    }
    return zuvo::demo::runDemo(*parsed.options, std::cout, std::cerr);
}
