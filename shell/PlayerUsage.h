#pragma once

#include <string>

namespace tomelet {

// What `tomelet --help` prints: every switch the player takes.
std::string playerUsage();

// What `tomelet --version` prints: the player's version and the Qt it runs with.
std::string playerVersion();

} // namespace tomelet
