#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Every occurrence of `find` in `text` replaced, left to right without overlap; without
// `respectCase` the code page's case rules decide what matches. An empty `find` changes
// nothing.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       bool respectCase);

} // namespace tomelet
