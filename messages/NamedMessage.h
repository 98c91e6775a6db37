#pragma once

#include "messages/Messages.h"

#include <string>
#include <string_view>

namespace tomelet {

// A message about something the script named, as [LastError] and the message box show it:
// the name in quotes on a line of its own, an empty line, then the text
// ("\"Logo\"||The object does not exist.").
std::string namedMessage(std::string_view name, std::string_view text);
std::string namedMessage(std::string_view name, MessageId id);

} // namespace tomelet
