#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Marked-up plain text (the ".TXT" articles: "^B" bold, "^L" text "=" script "^l" links, "^M"
// bookmarks and so on) as the RTF the article loads. With `wordWrap` the source lines of a
// paragraph join into one; without it every line ends its paragraph.
std::string convertMarkupToRtf(std::string_view markup, bool wordWrap);

} // namespace tomelet
