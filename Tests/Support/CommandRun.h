#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace zuvo::test {

/// What a shell command printed (standard output and error together) and its wait status.
struct CommandRun {
    std::string output;
    int status = -1;
};

/// Runs `command` through the shell to its end; status -1 when it could not start.
inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    run.status = pclose(pipe);
    return run;
}

}  // namespace zuvo::test
