#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// The identifier scripts read for a character set ("ANSI_CHARSET"), or its number for a set
// without one.
std::string charsetIdentifier(int charset);
// The character set an identifier names, without regard to case; none for another text.
std::optional<int> charsetFromIdentifier(std::string_view identifier);

} // namespace tomelet
