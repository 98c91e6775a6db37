/*
 * Turns SendMail's to, from, user name and server texts into a MailEnvelope: the sender's address
 * and display name, the host name to greet the server with, the To and Cc header lists, and every
 * recipient address, blind copies included. Each sender and recipient text is screened with
 * usableMailbox. The first one that fails sets refusal, but parsing goes on, so the caller has to
 * check refusal before sending. mailAddressOf takes the text between angle brackets, or else the
 * whole text trimmed.
 */
#include "services/mail/MailEnvelope.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>

namespace tomelet {
namespace {

// Blanks are space, tab, CR and LF; an empty or all-blank text gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Only a pair of quotes enclosing the whole text is removed; a lone quote stays.
std::string unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The text after the first `mark`, or nothing.
std::string after(std::string_view text, char mark) {
    const std::size_t at = text.find(mark);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(at + 1));
}

// What the client greets the server with: a host name, or "localhost" when the text is none.
std::string greetingName(std::string name) {
    // Only ASCII letters, digits, dots, hyphens and underscores pass, whatever isalnum says of
    // bytes above 0x7f. So "my host" or an empty text gives "localhost".
    const bool hostName =
        !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return (std::isalnum(c) != 0 && c < 0x80) || c == '.' || c == '-' || c == '_';
        });
    return hostName ? name : "localhost";
}

// Line breaks and NULs are shown as spaces so the message stays on one line.
std::string refusalFor(std::string_view mailbox) {
    std::string shown;
    for (const char c : mailbox)
        shown += (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
    return "The mail address \"" + shown +
           "\" cannot be used: it holds a line break, a NUL or a stray \"<\" or \">\". Nothing was "
           "sent.";
}

} // namespace

bool usableMailbox(std::string_view mailbox) {
    if (mailbox.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return false;
    const std::size_t open = mailbox.find('<');
    const std::size_t close = mailbox.find('>');
    // Without "<", any ">" makes the text unusable: "a@b" passes, "a@b>" fails, and "<a><b>" fails
    // at its second "<".
    if (open == std::string_view::npos) return close == std::string_view::npos;
    // One pair, in order, with nothing but blanks after it.
    return mailbox.find('<', open + 1) == std::string_view::npos &&
           close != std::string_view::npos && close > open &&
           mailbox.find('>', close + 1) == std::string_view::npos &&
           mailbox.find_first_not_of(" \t", close + 1) == std::string_view::npos;
}

std::string mailAddressOf(std::string_view recipient) {
    const std::size_t open = recipient.find('<');
    // Without a closing ">" the address runs to the end: "Ann <a@x" gives "a@x".
    if (open == std::string_view::npos) return trimmed(recipient);
    const std::size_t close = recipient.find('>', open);
    return trimmed(recipient.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

MailEnvelope mailEnvelope(std::string_view to, std::string_view from, std::string_view userName,
                          std::string_view server) {
    MailEnvelope envelope;
    const std::string sender = trimmed(from);
    // The sender's refusal comes first; recipients only fill a refusal that is still empty.
    if (!usableMailbox(sender)) envelope.refusal = refusalFor(sender);
    if (!sender.empty()) {
        envelope.senderAddress = mailAddressOf(sender);
        const std::size_t open = sender.find('<');
        if (open != std::string::npos)
            envelope.senderName = unquoted(trimmed(sender.substr(0, open)));
        envelope.localHostName = envelope.senderAddress.find('@') != std::string::npos
                                     ? after(envelope.senderAddress, '@')
                                     : after(envelope.senderAddress, '.');
    } else {
        envelope.senderName = std::string(userName);
        // With no sender, the address stays empty and the server text supplies the domain:
        // "smtp.mail.test" gives "mail.test".
        envelope.localHostName =
            server.find('@') != std::string_view::npos ? after(server, '@') : after(server, '.');
    }
    envelope.localHostName = greetingName(envelope.localHostName);

    // "|" and "," both separate recipients.
    std::string list(to);
    for (char& c : list)
        if (c == '|') c = ',';
    std::size_t start = 0;
    // The loop runs while start <= size so that the text after the last comma is read too: "a@x,
    // cc:b@y" gives "a@x", then "cc:b@y".
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        std::string item = trimmed(std::string_view(list).substr(start, end - start));
        start = end + 1;
        if (item.empty()) continue;
        std::vector<std::string>* shown = &envelope.to;
        // The prefix is tested on lower(item). A "bcc:" recipient goes in no header list, only in
        // recipientAddresses.
        if (lower(item).starts_with("bcc:")) {
            shown = nullptr;
            item = trimmed(item.substr(4));
        } else if (lower(item).starts_with("cc:")) {
            shown = &envelope.cc;
            item = trimmed(item.substr(3));
        }
        // An unusable item is still listed; only the first one found sets refusal.
        if (!usableMailbox(item) && envelope.refusal.empty()) envelope.refusal = refusalFor(item);
        const std::string address = mailAddressOf(item);
        // An item whose address is empty, such as "Name <>", is left out of both lists.
        if (address.empty()) continue;
        if (shown != nullptr) shown->push_back(item);
        envelope.recipientAddresses.push_back(address);
    }
    return envelope;
}

} // namespace tomelet
