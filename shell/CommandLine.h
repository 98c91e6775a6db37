#pragma once

#include "shell/RunMode.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The parameters after the program path, joined with CR: what scripts see of the command
// line.
std::string commandLineText(const std::vector<std::string>& parameters);

// A switch is a parameter that starts with "-" or "/"; its letter is the second character,
// without case, and its value what follows the letter. None when no parameter carries the
// letter; otherwise the value of the last one that has a value (empty when none has).
std::optional<std::string> switchValue(const std::vector<std::string>& parameters, char letter);

// "--trace FILE" anywhere among the parameters is the author's trace: both are taken out,
// so the publication sees its own parameters only, and FILE is returned (empty when the
// switch ends the line). None without the switch.
std::optional<std::string> takeTraceFile(std::vector<std::string>& parameters);

// The page the publication starts on, out of pages 1..`lastPage`: in the configure modes the
// page "Config" (else page 1); with "/K" the page of that name (upper-cased; page 1 when none
// has it; "/K" alone the directory's choice); otherwise the directory's start page. A start
// page beyond the pages gives page 1; a publication without pages starts on the master page.
int chooseStartPage(RunMode mode, const std::vector<std::string>& parameters,
                    const std::function<int(std::string_view)>& indexOfName, int directoryStartPage,
                    int lastPage);

} // namespace tomelet
