/*
 * Parses a mail server text into host, port and whether TLS starts at once, and turns the result
 * back into the client's smtp or smtps URL.
 */
#include "services/mail/MailServerAddress.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>

namespace tomelet {
namespace {

constexpr int SmtpsPort = 465;

bool digitsOnly(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

std::string MailServerAddress::url(std::string_view localHostName) const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(implicitTls ? "smtps://" : "smtp://") + (ipv6 ? "[" + host + "]" : host) +
           ":" + std::to_string(port) + "/" + std::string(localHostName);
}

MailServerAddress mailServerAddress(std::string_view server, int portSetting) {
    MailServerAddress address;
    std::string rest(server);
    const std::string lowered = lower(rest);
    // The scheme is matched on a lower-cased copy but erased from rest, so the host keeps its
    // case. Only "smtps:" changes the port, to 465.
    if (lowered.starts_with("smtps:")) {
        address.implicitTls = true;
        address.port = SmtpsPort;
        rest.erase(0, 6);
    } else if (lowered.starts_with("smtp:")) {
        rest.erase(0, 5);
    }
    if (rest.starts_with("//")) rest.erase(0, 2);
    rest = rest.substr(0, rest.find('/'));
    int port = 0;
    if (rest.starts_with("[")) {
        const std::size_t close = rest.find(']');
        if (close != std::string::npos) {
            const std::string after = rest.substr(close + 1);
            // A port is read only from one to five digits, so stoi always gets text it can parse.
            // A value above 65535 is discarded below.
            if (after.size() > 1 && after[0] == ':' && digitsOnly(after.substr(1)))
                port = std::stoi(after.substr(1));
            // Without a closing bracket, the text stays the host as written, bracket included.
            rest = rest.substr(1, close - 1);
        }
    } else if (const std::size_t colon = rest.find(':');
               colon != std::string::npos && rest.find(':', colon + 1) == std::string::npos &&
               digitsOnly(rest.substr(colon + 1))) {
        // One colon is a port; more make an IPv6 address.
        port = std::stoi(rest.substr(colon + 1));
        rest.erase(colon);
    }
    address.host = rest;
    // A port outside 1 to 65535 from the text is ignored, and portSetting overrides both:
    // "smtps:mail.test" with portSetting 587 gives port 587 with implicit TLS still on.
    if (port > 0 && port <= 65535) address.port = port;
    if (portSetting > 0) address.port = portSetting;
    return address;
}

} // namespace tomelet
