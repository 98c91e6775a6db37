#pragma once

#include <optional>
#include <string_view>

namespace tomelet {

// Destinations whose content is not text of the document: headers, footers, comments, the
// document's own tables, note separators, alternatives to a picture we read.
bool isSkippedDestination(std::string_view word);

// The character a control word such as "\emdash" or "\tab" stands for.
std::optional<char16_t> specialCharacter(std::string_view word);

} // namespace tomelet
