/*
 * Builds the text of an outgoing mail with CRLF line ends: headers, then either a single
 * quoted-printable text part or a multipart/mixed body with the text first and each attachment in
 * base64. Header texts pass through oneLine, so a CR or LF cannot start a header of its own.
 * headerText turns any text that is not plain ASCII into an RFC 2047 Q encoded word in ISO-8859-1.
 * mailbox, joined and parameterValue build the From, To/Cc and file name values on top of
 * headerText. The caller makes the Message-ID with mailMessageId and passes it in through the
 * fields.
 */
#include "services/mail/MailMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace tomelet {
namespace {

constexpr char Hex[] = "0123456789ABCDEF";
constexpr std::string_view Charset = "iso-8859-1";

// A header value on one line: line breaks in it would start headers of their own.
std::string oneLine(std::string_view text) {
    std::string line;
    for (const char c : text)
        line += (c == '\r' || c == '\n') ? ' ' : c;
    return line;
}

// Tab is allowed. Any other control byte, and any byte of 0x7f or above, means the text must be
// encoded.
bool plainAscii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x7f || (byte < 0x20 && byte != '\t')) return false;
    }
    return true;
}

// An RFC 2047 encoded word for a header text that is not plain ASCII.
std::string headerText(std::string_view text) {
    const std::string line = oneLine(text);
    if (plainAscii(line)) return line;
    // Spaces become "_", ASCII letters and digits stay, and every other byte becomes "=" and two
    // upper-case hex digits: "caf" followed by byte 0xE9 gives "=?iso-8859-1?Q?caf=E9?=".
    std::string encoded = "=?" + std::string(Charset) + "?Q?";
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            encoded += '_';
        } else if (std::isalnum(byte) != 0 && byte < 0x80) {
            encoded += c;
        } else {
            encoded += '=';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 15];
        }
    }
    return encoded + "?=";
}

std::string mailbox(std::string_view name, std::string_view address) {
    // An empty name gives the bare address in angle brackets.
    if (name.empty()) return "<" + oneLine(address) + ">";
    const std::string shown = headerText(name);
    // An encoded word, or a name without specials, goes unquoted. Any other name is quoted, with
    // '"' and '\' escaped: Doe, Jane gives "Doe, Jane" <address>, and a dot as in "J. Doe" also
    // forces quotes.
    const bool bare =
        shown.starts_with("=?") || shown.find_first_of(",;:<>@\"()[]\\.") == std::string::npos;
    if (bare) return shown + " <" + oneLine(address) + ">";
    std::string escaped;
    for (const char c : shown) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "\"" + escaped + "\" <" + oneLine(address) + ">";
}

std::string joined(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items)
        list += (list.empty() ? "" : ", ") + headerText(item);
    return list;
}

std::string textPartHeaders(bool html) {
    return std::string("Content-Type: ") + (html ? "text/html" : "text/plain") + "; charset=\"" +
           std::string(Charset) + "\"\r\nContent-Transfer-Encoding: quoted-printable\r\n";
}

// A file name as a quoted parameter value; quotes and line breaks cannot be part of it.
std::string parameterValue(std::string_view name) {
    std::string value;
    // Quotes and backslashes are removed rather than escaped, and the rest may then become an
    // encoded word inside the quotes.
    for (const char c : oneLine(name))
        if (c != '"' && c != '\\') value += c;
    return "\"" + headerText(value) + "\"";
}

} // namespace

std::string base64Lines(std::string_view bytes) {
    static constexpr char Alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve(bytes.size() * 4 / 3 + bytes.size() / 38 + 8);
    std::size_t lineLength = 0;
    // Each 3 bytes become 4 characters, and a short last group is padded with "=": the two bytes
    // "Ma" give "TWE=". A CRLF follows every 19 groups (76 characters).
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t(static_cast<unsigned char>(bytes[at])) << 16;
        if (count > 1) group |= std::uint32_t(static_cast<unsigned char>(bytes[at + 1])) << 8;
        if (count > 2) group |= std::uint32_t(static_cast<unsigned char>(bytes[at + 2]));
        encoded += Alphabet[(group >> 18) & 63];
        encoded += Alphabet[(group >> 12) & 63];
        encoded += count > 1 ? Alphabet[(group >> 6) & 63] : '=';
        encoded += count > 2 ? Alphabet[group & 63] : '=';
        lineLength += 4;
        if (lineLength == 76) {
            encoded += "\r\n";
            lineLength = 0;
        }
    }
    // A partial last line is ended too, so empty input gives an empty string and any other input
    // ends in CRLF.
    if (lineLength > 0) encoded += "\r\n";
    return encoded;
}

std::string quotedPrintable(std::string_view text) {
    std::string encoded;
    std::size_t lineLength = 0;
    // A piece that would carry the line past 75 characters is put after a soft break "=\r\n". With
    // the "=", every line stays within 76 characters.
    const auto put = [&](std::string_view piece) {
        // A soft break keeps every line within 76 characters.
        if (lineLength + piece.size() > 75) {
            encoded += "=\r\n";
            lineLength = 0;
        }
        encoded += piece;
        lineLength += piece.size();
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\r' || byte == '\n') {
            // CR, LF and CRLF each count as one line end and are written as CRLF.
            if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            // Blanks at a line's end would be lost on the way.
            if (!encoded.empty() && (encoded.back() == ' ' || encoded.back() == '\t')) {
                // The blank is taken back out and written escaped, "=20" for a space or "=09" for
                // a tab, with the count lowered first so that put measures the line correctly.
                const char blank = encoded.back();
                encoded.pop_back();
                --lineLength;
                const char escaped[] = {'=', Hex[blank >> 4], Hex[blank & 15], 0};
                put(escaped);
            }
            encoded += "\r\n";
            lineLength = 0;
        } else if ((byte >= 33 && byte <= 126 && byte != '=' && byte != '.') || byte == ' ' ||
                   byte == '\t') {
            put(std::string_view(&text[at], 1));
        } else {
            // "." too: a line of one dot would end the message for some servers.
            const char escaped[] = {'=', Hex[byte >> 4], Hex[byte & 15], 0};
            put(escaped);
        }
    }
    return encoded;
}

std::string mailMessageId(std::string_view yyyymmdd, unsigned first, unsigned second,
                          std::string_view localHostName) {
    char digits[32];
    // With first 0x1A and second 255 the digits read "0000001A.$000000FF". The host name is forced
    // onto one line.
    std::snprintf(digits, sizeof digits, "%08X.$%08X", first, second);
    return "<TL" + std::string(yyyymmdd) + "$" + digits + "@" + oneLine(localHostName) + ">";
}

std::string buildMailMessage(const MailMessageFields& fields, std::string_view boundary) {
    std::string message;
    message += "From: " + mailbox(fields.senderName, fields.senderAddress) + "\r\n";
    message += "To: " + joined(fields.to) + "\r\n";
    if (!fields.cc.empty()) message += "Cc: " + joined(fields.cc) + "\r\n";
    message += "Subject: " + headerText(fields.subject) + "\r\n";
    message += "Date: " + oneLine(fields.date) + "\r\n";
    message += "Message-ID: " + fields.messageId + "\r\n";
    message += "X-Priority: 3 (Normal)\r\n";
    message += "MIME-Version: 1.0\r\n";
    const std::string text = quotedPrintable(fields.body);
    // The end of the data is a line of its own: the text's last line ends first.
    const std::string lastLineEnd = text.empty() || text.ends_with("\r\n") ? "" : "\r\n";
    // Without attachments, the text part's headers become the message's own Content-Type headers,
    // followed by a blank line and the text.
    if (fields.attachments.empty()) {
        message += textPartHeaders(fields.html) + "\r\n" + text + lastLineEnd;
        return message;
    }
    // Each part opens with "--" and the boundary on a line of its own, and the same line with "--"
    // appended closes the body. The preamble line comes before the first part.
    const std::string separator = "--" + std::string(boundary);
    message += "Content-Type: multipart/mixed; boundary=\"" + std::string(boundary) + "\"\r\n\r\n";
    message += "This is a multi-part message in MIME format.\r\n";
    message += separator + "\r\n" + textPartHeaders(fields.html) + "\r\n" + text + lastLineEnd;
    for (const MailAttachment& attachment : fields.attachments) {
        // The same quoted file name serves as both the type's name and the disposition's filename.
        const std::string name = parameterValue(attachment.fileName);
        message += separator + "\r\n";
        message += "Content-Type: application/octet-stream; name=" + name + "\r\n";
        message += "Content-Transfer-Encoding: base64\r\n";
        message += "Content-Disposition: attachment; filename=" + name + "\r\n\r\n";
        // base64Lines ends non-empty output with CRLF, so the next separator starts on its own
        // line.
        message += base64Lines(attachment.bytes);
    }
    message += separator + "--\r\n";
    return message;
}

} // namespace tomelet
