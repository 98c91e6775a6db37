/*
 * Returns the program given to setRunningProgram if one was set, else the executable read from
 * /proc/self/exe, or an empty path when that link cannot be read.
 */
#include "platform/RunningProgram.h"

namespace tomelet {
namespace {

std::filesystem::path& launchedProgram() {
    static std::filesystem::path program;
    return program;
}

} // namespace

std::filesystem::path runningProgram() {
    if (!launchedProgram().empty()) return launchedProgram();
    std::error_code error;
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : own;
}

void setRunningProgram(const std::filesystem::path& program) {
    launchedProgram() = program;
}

} // namespace tomelet
