#pragma once

#include <span>
#include <string>

namespace tomelet {

// Opens the system's libraries `sonames` ("libgif.so.7"), through the system's own search, for
// the rest of the run, and finds each function of `symbols` in them, into `found` at the same
// index. For libraries that only some publications need, so that starting the player does not
// load them. Empty when all are there, else which library or function the system lacks.
std::string openSystemLibraries(std::span<const char* const> sonames,
                                std::span<const char* const> symbols, std::span<void*> found);

} // namespace tomelet
