/*
 * Implements the SendMail script command: checks the addresses, finds the mail server, builds a
 * MIME message with its attachments and hands it to an SmtpTransfer worker, waiting for it while
 * showing progress. sendMail refuses to start while any internet action is busy, marks mail and
 * internet busy itself and turns the text send returns into [LastError]. [MailProgress] carries
 * the percentage to the script, and the script may set it to Cancel to stop the send.
 */
#include "services/mail/MailCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/LenientNumber.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "platform/CodePage.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "services/internet/WorkerWait.h"
#include "services/mail/MailEnvelope.h"
#include "services/mail/MailMessage.h"
#include "services/mail/MailServerSetting.h"
#include "services/mail/SmtpTransfer.h"

#include <ctime>
#include <random>

namespace tomelet {
namespace {

// The same send time in two forms: the day for the message id and the text for the Date header.
struct MailDate {
    std::string yyyymmdd;
    std::string header;
};

// Written out by hand: the user's locale must not translate the day and month names.
MailDate mailDate(std::time_t now) {
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    ::localtime_r(&now, &local);
    // The offset in minutes: +02:00 gives 120 and "+0200", -03:30 gives -210 and "-0330".
    const long offset = local.tm_gmtoff / 60;
    char header[64];
    std::snprintf(header, sizeof header, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  Days[local.tm_wday], local.tm_mday, Months[local.tm_mon], local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                  std::labs(offset) / 60, std::labs(offset) % 60);
    char day[48];
    std::snprintf(day, sizeof day, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return {day, header};
}

// Empty pieces are dropped: "a||b|" gives "a" and "b".
std::vector<std::string> splitAtBars(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('|', start), text.size());
        if (end > start) items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

class MailCommands {
public:
    explicit MailCommands(MailCommandsHost host) : host_(std::move(host)) {}

    // The bound function holds a shared pointer, so the object lives as long as the binding.
    void bind(CommandRegistry& registry, const std::shared_ptr<MailCommands>& self) {
        registry.bind(CommandId::SendMail, [self](CommandCall& call) { self->sendMail(call); });
    }

private:
    void sendMail(CommandCall& call) {
        VariableStore& variables = call.variables;
        // Any mail or internet action already running refuses this one, with no busy mark set.
        if (host_.busy.any()) {
            variables.SetLastError(GetMessageText(MessageId::OneInternetActionAtATime));
            return;
        }
        const BusyMark mailBusy(host_.busy.mail);
        const BusyMark internetBusy(host_.busy.internet);
        // Cleared first, so a successful send leaves [LastError] empty.
        variables.SetLastError({});
        std::string failure = send(call);
        // [MailProgress] is emptied after every send, sent or not.
        variables.SetVariable("[MailProgress]", "");
        if (!failure.empty()) variables.SetLastError(failure);
    }

    // The server the mail goes through; empty when there is none.
    std::string server() {
        MailServerSetting& setting = host_.server;
        std::string server = setting.mailServer();
        // Linux keeps no default mail account to detect: finding it ends with nothing.
        if (equalsIgnoreCase(server, "DETECT")) server.clear();
        // The user is asked when no server was chosen yet or the setting is empty; without
        // askForServer the empty answer is stored and send reports that there is no mail server.
        if (!setting.chosen() || server.empty()) {
            const std::optional<std::string> answer =
                host_.askForServer
                    ? host_.askForServer(host_.sendingText(), host_.serverPromptText(), server)
                    : std::nullopt;
            setting.choose(answer.value_or(""));
            return answer.value_or("");
        }
        return server;
    }

    // The [LastError] text; empty when the mail went.
    std::string send(CommandCall& call) {
        VariableStore& variables = call.variables;
        // Arguments 1 to 6 are to, from, subject, body, attachments and the progress option,
        // compared in any case.
        const std::string& to = call.arguments[1];
        const std::string& from = call.arguments[2];
        const std::string& subject = call.arguments[3];
        const std::string& body = call.arguments[4];
        const std::string& attachments = call.arguments[5];
        const bool hideProgress = equalsIgnoreCase(call.arguments[6], "HideProgress");

        // Checked before anything else: an address that could smuggle commands to the server
        // is the script's fault, not the server's, so the server is neither asked nor forgotten.
        const std::string refusal = mailEnvelope(to, from, {}, {}).refusal;
        if (!refusal.empty()) return refusal;
        const std::string serverName = server();
        if (serverName.empty()) return GetMessageText(MessageId::NoMailServer);
        // Set only once a server is known, so a refused address or missing server never shows 0.
        variables.SetVariable("[MailProgress]", "0");

        const MailEnvelope envelope =
            mailEnvelope(to, from, variables.LookupVariable("UserName"), serverName);
        MailMessageFields fields;
        fields.senderAddress = envelope.senderAddress;
        fields.senderName = envelope.senderName;
        fields.to = envelope.to;
        fields.cc = envelope.cc;
        fields.subject = subject;
        // "<html>" anywhere, in any case, makes the body HTML, and only then are its line breaks
        // expanded.
        fields.html = upper(body).find("<HTML>") != std::string::npos;
        fields.body = fields.html ? expandLineBreaks(body) : body;
        // A file that cannot be read stops the send with its error and the item's name.
        for (const std::string& item : splitAtBars(attachments)) {
            MailAttachment attachment;
            attachment.fileName = std::string(extractFileName(item));
            const int error = readFile(resolvePublicationPath(item), attachment.bytes);
            if (error != 0) return fileErrorMessage(error) + " " + item;
            fields.attachments.push_back(std::move(attachment));
        }
        std::random_device random;
        const MailDate date = mailDate(std::time(nullptr));
        fields.date = date.header;
        fields.messageId = mailMessageId(date.yyyymmdd, random(), random(), envelope.localHostName);
        char boundary[48];
        // Two 32-bit random values as sixteen hex digits make the boundary between the message
        // parts.
        std::snprintf(boundary, sizeof boundary, "----=_TL_%08X%08X", random(), random());

        SmtpRequest request;
        request.server =
            mailServerAddress(serverName, readIntegerOrZero(variables.LookupVariable("MailPort")));
        request.localHostName = envelope.localHostName;
        const std::string userName = variables.LookupVariable("MailUserID");
        const std::string password = variables.LookupVariable("MailUserPassword");
        // A log-in is sent only when both user ID and password are given.
        if (!userName.empty() && !password.empty()) {
            request.userName = userName;
            request.password = password;
        }
        request.senderAddress = envelope.senderAddress;
        request.recipientAddresses = envelope.recipientAddresses;
        request.message = buildMailMessage(fields, boundary);
        request.certificateFile = host_.certificateFile;
        return transfer(variables, std::move(request), hideProgress);
    }

    std::string transfer(VariableStore& variables, SmtpRequest request, bool hideProgress) {
        const std::string serverName = request.server.host;
        WorkerSignal signal(host_.wake);
        SmtpTransfer job(std::move(request), signal.notifier());
        job.start();
        std::unique_ptr<TransferProgressView> view;
        bool cancelled = false;
        // -1 so the first percent the worker reports is shown.
        int shown = -1;
        const bool finished = waitForWorker(
            host_.interpreter, signal, [&job] { return job.done(); },
            [&] {
                // After a cancel each step does nothing more while the worker stops.
                if (cancelled) return;
                // Asked on every turn: a server that reads slowly must not delay the cancel.
                if (equalsIgnoreCase(variables.LookupVariable("MailProgress"), "Cancel") ||
                    (view && view->cancelled())) {
                    cancelled = true;
                    job.cancel();
                    return;
                }
                // Negative or unchanged percentages leave the window and the variable alone.
                if (job.percentSent() < 0 || job.percentSent() == shown) return;
                shown = job.percentSent();
                // The window opens at the first progress, not at the start, and never with
                // HideProgress or without a window system.
                if (!hideProgress && !view && host_.openProgressView)
                    view = host_.openProgressView(
                        {host_.publicationTitle(), host_.sendingText(), host_.cancelText()});
                variables.SetVariable("[MailProgress]", std::to_string(shown));
                if (view) view->showProgress(shown);
            });
        // An interrupted wait stops the worker, and join follows in every case, so the worker
        // never outlives the job.
        if (!finished) job.cancel();
        job.join();
        view.reset();
        if (cancelled || !finished) return GetMessageText(MessageId::SendMailCanceled);
        switch (job.outcome()) {
        case SmtpOutcome::Sent:
            return {};
        case SmtpOutcome::CannotConnect:
            // The server is forgotten, so the next SendMail asks for one again.
            host_.server.forget();
            return GetMessageText(MessageId::CannotConnectToMailHost) + " " + serverName;
        case SmtpOutcome::LoginRejected:
            return GetMessageText(MessageId::AccessDenied);
        case SmtpOutcome::Cancelled:
            return GetMessageText(MessageId::SendMailCanceled);
        case SmtpOutcome::Failed:
            break;
        }
        // Other failures return the worker's own text.
        return job.errorText();
    }

    MailCommandsHost host_;
};

} // namespace

// The registry's binding keeps the command object alive.
void bindMailCommands(CommandRegistry& registry, MailCommandsHost host) {
    const auto commands = std::make_shared<MailCommands>(std::move(host));
    commands->bind(registry, commands);
}

} // namespace tomelet
