#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

class VariableStore;

// Programs and pages that drive the publication from outside name variables with or without
// their brackets ("[Name]" or "Name"). The value of that variable, as a script reading it
// would see it; none when no name is given.
std::optional<std::string> readAutomationVariable(const VariableStore& variables,
                                                  std::string_view name);

// What such a caller is told when it gives no name.
inline constexpr const char* MissingAutomationVariableName = "A variable name is needed.";

// The bare name such a caller means; empty when it gives none.
std::string automationVariableName(std::string_view name);

} // namespace tomelet
