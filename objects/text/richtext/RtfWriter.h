#pragma once

#include <string>

class QTextDocument;

namespace tomelet {

// The document as RTF that readRtf reads back into the same text, character and paragraph
// formats, tables and pictures. Links are written as publications write them: the
// double-underlined text followed by its target as hidden text (links that are not
// double-underlined as HYPERLINK fields); bookmarks as "\bkmkstart"/"\bkmkend" around their
// hidden text, merge fields as MERGEFIELD fields. Text outside ASCII is written in
// Windows-1252 ("\'hh") where that code page has it, else as "\uN".
std::string writeRtf(const QTextDocument& document);

} // namespace tomelet
