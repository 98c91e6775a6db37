#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tomelet::testing {

struct ShellCommandOutcome {
    // -1 when the command did not end by itself.
    int exitCode = -1;
    std::string output;
};

// Runs a shell command line and collects its standard output (add "2>&1" for both streams).
inline ShellCommandOutcome runShellCommand(const std::string& commandLine) {
    ShellCommandOutcome outcome;
    std::FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), count);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

// What a shell command line writes to both streams, without its last line breaks.
inline std::string shellOutput(const std::string& commandLine) {
    std::string output = runShellCommand(commandLine + " 2>&1").output;
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

} // namespace tomelet::testing
