#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The start switches of an automation server, written with "/" or "-" in any case.
// Registering makes the session bus start the publication when a client calls its bus name
// while it does not run: a service file in the user's data folder names the command that
// plays it. AUTOMATION and EMBEDDING mark such a start; the publication then plays as usual.
enum class AutomationSwitch { None, Register, Unregister, Automation, Embedding };

// The first automation switch among the parameters.
AutomationSwitch automationSwitch(const std::vector<std::string>& parameters);

// Where the session bus looks for this user's service files: $XDG_DATA_HOME/dbus-1/services,
// or ~/.local/share/dbus-1/services.
std::filesystem::path serviceFileFolder();

// The file that registers `busName`, and what it holds to start `command` (the program and
// its parameters).
std::filesystem::path serviceFilePath(std::string_view busName);
std::string serviceFileText(std::string_view busName, const std::vector<std::string>& command);

// Writes or removes the registration; the reason when that fails, empty on success. The file
// is replaced whole, so a failed write never leaves half a registration; removing one that
// is not there succeeds.
std::string registerAutomationServer(std::string_view busName,
                                     const std::vector<std::string>& command);
std::string unregisterAutomationServer(std::string_view busName);

} // namespace tomelet
