#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Where a mail goes, taken from the server text ([MailServer] or the user's answer): a host
// name or address, "smtps:" before it for a connection encrypted from the start (port 465),
// "smtp:" allowed, a port after it ("mail.test:587", "[::1]:2525").
struct MailServerAddress {
    // Without brackets; empty when the text names no host.
    std::string host;
    int port = 25;
    bool implicitTls = false;

    // The client's URL; `localHostName` is what it greets the server with.
    std::string url(std::string_view localHostName) const;
};

// `portSetting` above 0 ([MailPort]) wins over the port the text implies.
MailServerAddress mailServerAddress(std::string_view server, int portSetting);

} // namespace tomelet
