/*
 * Converts between publication code-page bytes and Qt strings; dialogText also turns line
 * separators into newlines.
 */
#include "windows/DialogText.h"

#include "platform/CodePage.h"

namespace tomelet {

QString dialogText(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        // Skips the CR of a CR LF pair, so the LF alone breaks the line, once.
        if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
        lines += byte == '|' || byte == '\r' ? '\n' : byte;
    }
    return QString::fromStdString(toUtf8(lines));
}

QString editText(std::string_view text) {
    return QString::fromStdString(toUtf8(text));
}

std::string publicationText(const QString& text) {
    return fromUtf8(text.toStdString());
}

} // namespace tomelet
