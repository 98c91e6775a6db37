/*
 * Reads the lines of an HTTP answer header one at a time into an AnswerHeader. A status line
 * resets the header and takes the code and reason. A Content-Length line sets the length, and
 * other lines change nothing.
 */
#include "services/internet/AnswerHeader.h"

#include "platform/CodePage.h"

#include <charconv>

namespace tomelet {
namespace {

constexpr std::string_view LengthField = "content-length:";

// Trailing CR, LF, spaces and tabs are dropped; only spaces and tabs are dropped at the front.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' ||
                             text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

std::int64_t parsedLength(std::string_view text) {
    text = trimmed(text);
    std::int64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    // "12abc", "-5", "+5" and an empty text all give 0; " 42\r\n" gives 42.
    if (error != std::errc() || end != text.data() + text.size() || length < 0) return 0;
    return length;
}

} // namespace

void readAnswerHeaderLine(std::string_view line, AnswerHeader& header) {
    if (line.starts_with("HTTP/")) {
        header = AnswerHeader();
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return;
        std::string_view rest = line.substr(blank + 1);
        long status = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), status);
        // "HTTP/1.1 200 OK" gives status 200 and reason "OK". "HTTP/1.1 abc" or a code above 999
        // leaves the header just reset, with status 0.
        if (error != std::errc() || status < 0 || status > 999) return;
        header.status = status;
        rest.remove_prefix(std::size_t(end - rest.data()));
        header.reason = std::string(trimmed(rest));
        return;
    }
    // At least one byte must follow the colon, so a bare "Content-Length:" is ignored. The field
    // name is matched without regard to case.
    if (line.size() > LengthField.size() &&
        equalsIgnoreCase(line.substr(0, LengthField.size()), LengthField))
        header.length = parsedLength(line.substr(LengthField.size()));
}

} // namespace tomelet
