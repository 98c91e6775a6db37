#pragma once

#include "services/mail/MailServerAddress.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tomelet {

struct SmtpRequest {
    MailServerAddress server;
    std::string localHostName;
    // Both empty: no log-in. A log-in goes only over an encrypted connection (STARTTLS or
    // smtps:), or to a server on this machine's loopback.
    std::string userName;
    std::string password;
    std::string senderAddress;
    std::vector<std::string> recipientAddresses;
    // The whole message with CRLF line ends.
    std::string message;
    // Certificates to trust for STARTTLS instead of the system's; empty = the system's.
    std::string certificateFile;
};

enum class SmtpOutcome { Sent, CannotConnect, LoginRejected, Cancelled, Failed };

// One mail sent through an SMTP server on a worker thread of its own: greeting, STARTTLS
// where the server offers it (required before a log-in), AUTH LOGIN when a user is given (another
// mechanism only where the server offers no LOGIN), the envelope, the message, goodbye.
class SmtpTransfer {
public:
    // `progressed` is called on the worker thread as the message goes out and at the end.
    SmtpTransfer(SmtpRequest request, std::function<void()> progressed);
    ~SmtpTransfer();
    SmtpTransfer(const SmtpTransfer&) = delete;
    SmtpTransfer& operator=(const SmtpTransfer&) = delete;

    void start();
    void cancel() { cancelRequest_ = true; }
    bool done() const { return done_.load(std::memory_order_acquire); }
    void join();
    // -1 until the message itself goes out, then the percentage sent.
    int percentSent() const { return percent_.load(std::memory_order_acquire); }

    // Read after done().
    SmtpOutcome outcome() const { return outcome_; }
    // The server's or the library's words for Failed.
    const std::string& errorText() const { return errorText_; }

private:
    struct Session;

    void run();
    // False when the server offers no LOGIN and the attempt should be made again with any.
    bool send(bool loginOnly);

    SmtpRequest request_;
    std::function<void()> progressed_;
    std::thread worker_;
    std::atomic<bool> cancelRequest_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> percent_{-1};
    SmtpOutcome outcome_ = SmtpOutcome::Failed;
    std::string errorText_;
};

} // namespace tomelet
