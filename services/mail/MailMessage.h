#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

struct MailAttachment {
    // Without its folder, as the receiver sees it.
    std::string fileName;
    std::string bytes;
};

// Everything a mail carries besides its envelope. Texts are in the code page, sent as
// ISO-8859-1 as the player always has.
struct MailMessageFields {
    std::string senderAddress;
    std::string senderName;
    // The To and Cc headers: addresses as the script wrote them.
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::string body;
    bool html = false;
    std::vector<MailAttachment> attachments;
    std::string messageId;
    // RFC 5322 form, e.g. "Sun, 13 Dec 2026 21:50:00 +0000".
    std::string date;
};

// The whole message with CRLF line ends: headers, then a single text part, or a
// multipart/mixed body whose first part is the text and whose further parts are the
// attachments in base64. `boundary` separates the parts and must not occur in them.
std::string buildMailMessage(const MailMessageFields& fields, std::string_view boundary);

// "<TL" yyyymmdd "$" eight hex digits "." "$" eight hex digits "@" local host ">".
std::string mailMessageId(std::string_view yyyymmdd, unsigned first, unsigned second,
                          std::string_view localHostName);

// Base64 in lines of 76 characters, each ended by CRLF.
std::string base64Lines(std::string_view bytes);
// Quoted-printable (RFC 2045) with CRLF line ends; line breaks of the text become CRLF.
std::string quotedPrintable(std::string_view text);

} // namespace tomelet
