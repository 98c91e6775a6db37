// Arbitrary bytes as a server's answer header, line by line, and as a URL a script hands a
// transfer; also as every text of a mail, whose lines must all end with CR LF.
#include "services/internet/AnswerHeader.h"
#include "services/internet/TransferUrl.h"
#include "services/mail/MailMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tomelet::AnswerHeader header;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        tomelet::readAnswerHeaderLine(bytes.substr(start, end - start + 1), header);
        check(header.status >= 0 && header.status <= 999 && header.length >= -1);
        start = end + 1;
    }
    const tomelet::TransferUrl url = tomelet::splitTransferUrl(bytes, -1);
    for (const char c : url.host + url.path)
        check(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);

    tomelet::MailMessageFields fields;
    fields.senderName = std::string(bytes);
    fields.senderAddress = std::string(bytes);
    fields.subject = std::string(bytes);
    fields.to = {std::string(bytes)};
    fields.body = std::string(bytes);
    fields.attachments = {{std::string(bytes), std::string(bytes)}};
    const std::string message = tomelet::buildMailMessage(fields, "boundary");
    // Every line ends with CR LF: a bare line break would let a text start a header.
    for (std::size_t at = 0; at < message.size(); ++at)
        if (message[at] == '\n') check(at > 0 && message[at - 1] == '\r');
    return 0;
}
