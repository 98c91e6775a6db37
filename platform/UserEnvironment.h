#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A standalone program's launcher points the carried player at its own libraries, plug-ins and
// fonts through environment variables, which programs the publication starts must not
// inherit (a system program would load the carried Qt). The launcher records the user's own
// values in this variable; the player gives them back to the programs it starts.
inline constexpr std::string_view UserEnvironmentVariable = "TOMELET_USER_ENVIRONMENT";

// The record of the given variables as the environment has them now: one line each,
// "NAME=VALUE", or "NAME" for one that is not set.
std::string recordUserEnvironment(const std::vector<std::string>& names);

// `environment` ("NAME=VALUE" entries) as the user had it: each recorded variable back to its
// recorded value or removed, and the record removed. Without a record, unchanged.
std::vector<std::string> userEnvironment(const std::vector<std::string>& environment);

} // namespace tomelet
