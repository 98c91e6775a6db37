/*
 * Sends one prepared message over SMTP through libcurl on a worker thread. start launches run,
 * which calls send offering only AUTH=LOGIN and calls it again with any mechanism only when the
 * first call returns false, then sets done_ and calls progressed_. During easyPerform the library
 * calls the Session callbacks, which share the job's cancelRequest_, request_ and percent_. They
 * feed the message, stop on cancel, refuse non-loopback sockets for a clear-text login and record
 * the server's AUTH mechanisms. The destructor calls cancel and then join, so the thread ends
 * before the members it reads go away.
 */
#include "services/mail/SmtpTransfer.h"

#include "platform/CodePage.h"
#include "services/internet/CurlLibrary.h"
#include "services/mail/LoopbackAddress.h"

#include <algorithm>
#include <cstring>
#include <sys/socket.h>

namespace tomelet {
namespace {

constexpr long ConnectTimeout = 30'000;

// These codes give the outcome CannotConnect rather than Failed.
bool cannotConnect(CURLcode code) {
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
           code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_OPERATION_TIMEDOUT ||
           code == CURLE_URL_MALFORMAT;
}

// A cancelled mail's connection is dropped rather than closed with a goodbye: the library would
// wait for the server's answer to it, which a server still reading the message gives only once
// it has read everything the client had already handed to the system.
void dropConnection(const CurlLibrary& curl, CURL* easy) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    // Only the active socket, when the library reports one, is shut down in both directions.
    if (curl.easyGetinfo(easy, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
}

} // namespace

struct SmtpTransfer::Session {
    explicit Session(SmtpTransfer& owner) : job(owner) {}

    SmtpTransfer& job;
    // Bytes of the message handed to the library so far; each read continues from here.
    std::size_t sent = 0;
    // A log-in in clear text may go to the loopback only: set when it would, so that a name
    // that resolves elsewhere by the time of connecting is not connected to.
    bool loopbackOnly = false;
    // The mechanisms of the server's AUTH line, upper case; empty when it named none.
    std::string authLine;

    // Copies at most size*count bytes from where the last call stopped, and returns 0 once all is
    // sent, which ends the upload. Percent is bytes sent over message size: 300 of 1200 gives 25,
    // and an empty message gives 100.
    static size_t onRead(char* buffer, size_t size, size_t count, void* self) {
        auto& session = *static_cast<Session*>(self);
        SmtpTransfer& job = session.job;
        // The abort ends easyPerform with an error, which send reports as Cancelled because it
        // checks cancelRequest_ first.
        if (job.cancelRequest_) return CURL_READFUNC_ABORT;
        const std::string& message = job.request_.message;
        const std::size_t piece = std::min(size * count, message.size() - session.sent);
        std::memcpy(buffer, message.data() + session.sent, piece);
        session.sent += piece;
        job.percent_.store(message.empty() ? 100 : int(session.sent * 100 / message.size()),
                           std::memory_order_release);
        if (job.progressed_) job.progressed_();
        return piece;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero return makes the library abort, so a cancel also ends waits in which no data
        // is read.
        return static_cast<Session*>(self)->job.cancelRequest_ ? 1 : 0;
    }

    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        // With loopbackOnly set, an address that is not a loopback one gets no socket, so the
        // connection fails instead of carrying the password elsewhere.
        if (static_cast<Session*>(self)->loopbackOnly && !isLoopbackAddress(address->addr))
            return CURL_SOCKET_BAD;
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    // Watches the server's answers for the AUTH line of its greeting.
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        if (type != CURLINFO_HEADER_IN) return 0;
        // Only lines from the server count, upper-cased. After "250-AUTH" or "250 AUTH" come the
        // mechanisms: "250-AUTH PLAIN LOGIN" keeps " PLAIN LOGIN", and a later AUTH line replaces
        // an earlier one.
        const std::string line = upper(std::string_view(data, size));
        if (line.size() > 8 && (line.starts_with("250-AUTH") || line.starts_with("250 AUTH")))
            static_cast<Session*>(self)->authLine = line.substr(8);
        return 0;
    }
};

SmtpTransfer::SmtpTransfer(SmtpRequest request, std::function<void()> progressed)
    : request_(std::move(request)), progressed_(std::move(progressed)) {}

SmtpTransfer::~SmtpTransfer() {
    cancel();
    join();
}

void SmtpTransfer::start() {
    // The thread uses this object, so the object must stay in place until join.
    worker_ = std::thread([this] { run(); });
}

void SmtpTransfer::join() {
    if (worker_.joinable()) worker_.join();
}

void SmtpTransfer::run() {
    // A false return means the server rejected the LOGIN attempt and named mechanisms without
    // LOGIN, so the second attempt lets the library choose.
    if (!send(true)) send(false);
    done_.store(true, std::memory_order_release);
    if (progressed_) progressed_();
}

bool SmtpTransfer::send(bool loginOnly) {
    std::string loadError;
    const CurlLibrary* curl = CurlLibrary::load(loadError);
    // If the library cannot be loaded or a handle cannot be made, errorText_ is set and true is
    // returned, so run does not try again. outcome_ is not set on these paths.
    if (curl == nullptr) {
        errorText_ = loadError;
        return true;
    }
    const CurlHandle handle(*curl);
    CURL* easy = handle.get();
    if (easy == nullptr) {
        errorText_ = "The mail could not be prepared.";
        return true;
    }
    Session session(*this);
    const auto set = [&](CURLoption option, auto value) { curl->easySetopt(easy, option, value); };
    const MailServerAddress& server = request_.server;
    // The path names the host the client greets the server with.
    const std::string url = server.url(request_.localHostName);
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeout);
    // A login needs both a user name and a password; with either one empty the mail goes without a
    // login.
    const bool login = !request_.userName.empty() && !request_.password.empty();
    // A password goes in clear text to nobody but this machine.
    const bool clearTextLogin = login && !server.implicitTls && resolvesOnlyToLoopback(server.host);
    session.loopbackOnly = clearTextLogin;
    // When resolvesOnlyToLoopback(host) is false, a login requires TLS. Without a login, TLS is
    // tried but not required.
    const bool tlsRequired = login && !clearTextLogin;
    set(CURLOPT_USE_SSL, long(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    set(CURLOPT_OPENSOCKETFUNCTION, &Session::onOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, &session);
    if (!request_.certificateFile.empty()) set(CURLOPT_CAINFO, request_.certificateFile.c_str());
    if (login) {
        set(CURLOPT_USERNAME, request_.userName.c_str());
        set(CURLOPT_PASSWORD, request_.password.c_str());
        set(CURLOPT_LOGIN_OPTIONS, loginOnly ? "AUTH=LOGIN" : "AUTH=*");
    }
    // Addresses are sent in angle brackets; an empty sender address gives "<>".
    const std::string sender = "<" + request_.senderAddress + ">";
    set(CURLOPT_MAIL_FROM, sender.c_str());
    CurlList recipients(*curl);
    for (const std::string& address : request_.recipientAddresses)
        recipients.append("<" + address + ">");
    set(CURLOPT_MAIL_RCPT, recipients.get());
    set(CURLOPT_UPLOAD, 1L);
    set(CURLOPT_INFILESIZE_LARGE, curl_off_t(request_.message.size()));
    set(CURLOPT_READFUNCTION, &Session::onRead);
    set(CURLOPT_READDATA, &session);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Session::onProgress);
    set(CURLOPT_XFERINFODATA, &session);
    set(CURLOPT_VERBOSE, 1L);
    set(CURLOPT_DEBUGFUNCTION, &Session::onDebug);
    set(CURLOPT_DEBUGDATA, &session);
    // The library writes a readable error here, and it is used in place of easyStrerror when it is
    // not empty.
    char detail[CURL_ERROR_SIZE] = {};
    set(CURLOPT_ERRORBUFFER, detail);

    const CURLcode code = curl->easyPerform(easy);
    // Cancel is checked first, so a cancelled transfer counts as Cancelled whatever code the
    // library returned.
    if (cancelRequest_) {
        outcome_ = SmtpOutcome::Cancelled;
        dropConnection(*curl, easy);
    } else if (code == CURLE_OK) {
        outcome_ = SmtpOutcome::Sent;
    } else if (code == CURLE_USE_SSL_FAILED && tlsRequired) {
        outcome_ = SmtpOutcome::Failed;
        errorText_ = "The mail server " + server.host +
                     " offers no encrypted connection (STARTTLS): the user name and password "
                     "are not sent in clear text, and the mail was not sent.";
    } else if (cannotConnect(code)) {
        outcome_ = SmtpOutcome::CannotConnect;
    } else if (code == CURLE_LOGIN_DENIED) {
        // After a rejected LOGIN-only attempt, a server whose AUTH line names mechanisms but not
        // LOGIN gets a second attempt. With no AUTH line, or one naming LOGIN, the outcome is
        // LoginRejected.
        const bool offersLogin = session.authLine.find("LOGIN") != std::string::npos;
        if (loginOnly && !session.authLine.empty() && !offersLogin) return false;
        outcome_ = SmtpOutcome::LoginRejected;
    } else {
        outcome_ = SmtpOutcome::Failed;
        errorText_ = detail[0] != 0 ? detail : curl->easyStrerror(code);
    }
    return true;
}

} // namespace tomelet
