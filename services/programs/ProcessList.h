#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tomelet {

// A running process of the system: its executable's file name (without folder), the name the
// system gives it (the file it was started from, cut to 15 bytes: a script's own name where
// the executable is its interpreter) and its id.
struct TTomeletProcessEntry {
    std::string fileName;
    std::string startedName;
    pid_t id = 0;
};

// The system's processes, read afresh from /proc on each call.
std::vector<TTomeletProcessEntry> readProcessList();

// The first process whose executable file name or started name equals `fileName`, ignoring
// case (a started name of 15 bytes matching as the start of `fileName`).
std::optional<pid_t> findProcess(std::string_view fileName);

// The process and every process it started, and they in turn: where a program's windows may
// come from when it hands its work to another (a shell script, a launcher).
std::vector<pid_t> processFamily(pid_t process);

// Whether the process has loaded the X client library: a program that will show windows,
// unlike one that works in a console.
bool usesXClientLibrary(pid_t process);

} // namespace tomelet
