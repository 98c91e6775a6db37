#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tomelet {

// Starting and watching the programs a publication runs, on the operating system's process
// calls directly: a Run ... Wait of a small program costs no more than the program itself.
struct SpawnResult {
    pid_t pid = -1;
    int error = 0; // errno of a failed start (the program missing, not executable, ...)
};

// Starts `arguments` (arguments[0] a path, or a name looked up on the search path) in the
// player's current folder, in a process group of its own, with the player's standard
// streams and environment.
SpawnResult spawnProgram(const std::vector<std::string>& arguments);

// The exit code of a child that has ended (and is reaped by this call): its status, or
// 128 + the signal that ended it, as shells report it. Nothing while it runs.
std::optional<int> endedChildExitCode(pid_t pid);

// The exit code of a child that has ended, as endedChildExitCode gives it, leaving it to be
// reaped by whoever waits for it. Nothing while it runs (or when it is no child of ours).
std::optional<int> peekEndedChild(pid_t pid);

// A descriptor that becomes readable when the child ends (Linux's pidfd), or -1 where the
// system has none; the caller closes it.
int childEndDescriptor(pid_t pid);

// The system's text for an errno value.
std::string systemErrorText(int error);

} // namespace tomelet
