#pragma once

#include "platform/EmulatedRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// How registry values meet the texts of scripts and of the publication's settings.

// Without the blanks, tabs and line breaks at either end.
std::string_view trimmedBlanks(std::string_view text);
// "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", ... without case; any other name is the current
// user's root.
RegistryRoot registryRootNamed(std::string_view name);
// A value as text: integers in decimal, a multi-string one line a string.
std::string registryValueText(const RegistryValue& value);
// What writing `text` stores: an integer stays one while the text reads as one, a byte array
// takes the text's bytes, and everything else becomes a string.
RegistryValue registryValueToWrite(std::string_view text,
                                   const std::optional<RegistryValue>& existing);

} // namespace tomelet
