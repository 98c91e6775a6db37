#pragma once

#include <QString>
#include <string_view>

class QTextDocument;

namespace tomelet {

struct RtfReadResult {
    // False only when the bytes are not RTF at all; the document is then left empty.
    bool success = false;
    // Why reading failed, or, after success, what was wrong with the RTF that was read as
    // far as it could be (empty when nothing was).
    QString message;
};

// Whether `bytes` are RTF: "{\rtf" after any leading white space.
bool isRtf(std::string_view bytes);

// Replaces the content of `document` with the RTF `bytes`: text, character and paragraph
// formats, links (double-underlined text followed by hidden text, and HYPERLINK fields),
// bookmarks, merge fields, tables and pictures; see RichTextFormat.h for how the document
// holds what Qt lacks. Damaged RTF is read as far as it can be; every length and count is
// bounded by the input, so hostile bytes cost time and memory in proportion to their size.
RtfReadResult readRtf(std::string_view bytes, QTextDocument& document);

} // namespace tomelet
