#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// Who a mail is from and to, taken from SendMail's arguments.
struct MailEnvelope {
    std::string senderAddress;
    std::string senderName;
    // The name the client greets the server with, also part of the message identifier.
    std::string localHostName;
    // As the headers show them.
    std::vector<std::string> to;
    std::vector<std::string> cc;
    // Every address the server is given, blind copies included.
    std::vector<std::string> recipientAddresses;
    // Why the mail cannot go (an address that could smuggle commands to the server); empty
    // when it can.
    std::string refusal;
};

// `from` is "address" or "Name <address>"; without one the mail goes from `userName` with
// an empty address and greets with the server's domain. `to` separates recipients with "|"
// or ","; a recipient starting with "cc:" or "bcc:" is a copy or a blind copy.
MailEnvelope mailEnvelope(std::string_view to, std::string_view from, std::string_view userName,
                          std::string_view server);

// The address of "Name <address>", or the whole text trimmed.
std::string mailAddressOf(std::string_view recipient);

// False for a sender or recipient that holds a line break or a NUL, or a "<" or ">" other
// than the one pair around the address at its end: the server would read more than an
// address.
bool usableMailbox(std::string_view mailbox);

} // namespace tomelet
