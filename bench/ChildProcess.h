#pragma once

#include "tests/support/PeakMemory.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tomelet::bench {

// A fresh folder under the system temp folder (or `base`), removed with everything in it
// afterwards.
class BenchmarkFolder {
public:
    explicit BenchmarkFolder(
        const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::filesystem::create_directories(base);
        std::string pattern = (base / "tomelet-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchmarkFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    BenchmarkFolder(const BenchmarkFolder&) = delete;
    BenchmarkFolder& operator=(const BenchmarkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file) << text;
        return file;
    }

private:
    std::filesystem::path path_;
};

struct ChildRun {
    std::string output;       // standard output and standard error
    int status = 0;           // as waitpid answers it: 0 for a normal exit with code 0
    double seconds = 0;       // from start to exit
    double cpuSeconds = 0;    // processor time of the child and its own children
    std::int64_t peakKib = 0; // the child's own peak resident size

    // For a benchmark's error line.
    std::string outcome() const { return output + " (exit status " + std::to_string(status) + ")"; }
};

inline double seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

// Of every child process waited for so far, with their own children.
inline double childrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a shell command line to its end. A command line that starts its program with "exec"
// has the program's peak memory reported, not the shell's.
inline ChildRun runChild(const std::string& commandLine) {
    ChildRun run;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("cannot start " + commandLine);
    const double cpuStart = childrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start " + commandLine);
    if (child == 0) {
        ::close(channel[0]);
        ::dup2(channel[1], STDOUT_FILENO);
        ::dup2(channel[1], STDERR_FILENO);
        ::close(channel[1]);
        ::execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(channel[1]);
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            run.output.append(buffer, std::size_t(got));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    rusage usage{};
    while (::wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = childrenCpuSeconds() - cpuStart;
    run.peakKib = usage.ru_maxrss;
    return run;
}

struct MemoryRun {
    bool succeeded = false;
    std::int64_t baselineKib = 0; // resident when the child began (what it shares of the parent)
    std::int64_t peakKib = 0;     // the child's peak resident size (VmHWM), baseline included
    double seconds = 0;           // of `work`
    double value = 0;             // what `work` returned
};

// Runs `work` in a forked child so its peak memory is its own: runs measured one after the
// other do not pollute each other, nor the benchmark process. `work` returns a figure to pass
// back (a byte count, say).
inline MemoryRun runMeasuringMemory(const std::function<double()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        // The peak starts again from what the child holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        MemoryRun run;
        run.baselineKib = testing::statusKib("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        run.value = work();
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakKib = testing::statusKib("VmHWM:");
        run.succeeded = true;
        const ssize_t written = ::write(channel[1], &run, sizeof run);
        ::_exit(written == ssize_t(sizeof run) ? 0 : 1);
    }
    ::close(channel[1]);
    MemoryRun run;
    const ssize_t got = ::read(channel[0], &run, sizeof run);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != ssize_t(sizeof run) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.succeeded = false;
    return run;
}

// Quoted for the shell.
inline std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace tomelet::bench
