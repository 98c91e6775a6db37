#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace tomelet::testing {

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); 0 when it is missing.
inline std::int64_t statusKib(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field)) return std::strtoll(line.c_str() + field.size(), nullptr, 10);
    return 0;
}

// How far `work` raises the resident memory at its peak, in KiB. It runs in a child process
// whose peak is reset first, so that nothing the calling process did before counts. -1 when
// the child fails.
inline std::int64_t peakGrowthKibInChild(const std::function<void()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::int64_t before = statusKib("VmRSS:");
        work();
        const std::int64_t growth = statusKib("VmHWM:") - before;
        const bool sent = ::write(channel[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::int64_t growth = -1;
    if (::read(channel[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return growth;
}

} // namespace tomelet::testing
