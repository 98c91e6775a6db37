/*
 * Binds the transfer and connection commands to the registry. A transfer refuses while another
 * network action is marked busy. Otherwise it builds a TransferRequest from the script's HTTP
 * variables and starts a TTomeletHTTP job. waitForWorker keeps the interpreter turning until the
 * job is done, while the loop watches for a cancel and publishes progress to [DownloadProgress]
 * and an optional progress window. After the join, the result goes into the script's variable
 * according to the command, and the job's error into [LastError].
 */
#include "services/internet/InternetCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/InputLock.h"
#include "engine/LenientNumber.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "services/internet/InternetConnection.h"
#include "services/internet/TTomeletHTTP.h"
#include "services/internet/WorkerWait.h"

namespace tomelet {
namespace {

enum class TransferCommand { DownloadFile, InternetGet, InternetPost, FileSize, FileExists };

struct TransferCall {
    TransferCommand command;
    std::string url;
    // The variable that takes the result; empty for DownloadFile.
    std::string variable;
    std::string options;
    std::string file;
    std::string postData;
};

// Only the first "%s" takes the address; a text without one comes back unchanged.
std::string withUrl(const std::string& text, const std::string& url) {
    std::string message = text;
    if (const std::size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, url);
    return message;
}

class InternetCommands {
public:
    explicit InternetCommands(InternetCommandsHost host) : host_(std::move(host)) {}

    // Each bound lambda holds `self`, so the object lives as long as the registry keeps any of
    // them.
    void bind(CommandRegistry& registry, const std::shared_ptr<InternetCommands>& self) {
        registry.bind(CommandId::DownloadFile, [self](CommandCall& call) {
            // Argument places differ per command. DownloadFile has the file in 2 and options in 3.
            // InternetPost has post data in 2, the variable in 3 and options in 4. The others have
            // the variable in 2 and options in 3.
            self->transfer(call, {TransferCommand::DownloadFile,
                                  call.arguments[1],
                                  {},
                                  call.arguments[3],
                                  call.arguments[2],
                                  {}});
        });
        registry.bind(CommandId::InternetGet, [self](CommandCall& call) {
            self->transfer(call, {TransferCommand::InternetGet,
                                  call.arguments[1],
                                  call.arguments[2],
                                  call.arguments[3],
                                  {},
                                  {}});
        });
        registry.bind(CommandId::InternetPost, [self](CommandCall& call) {
            self->transfer(call, {TransferCommand::InternetPost,
                                  call.arguments[1],
                                  call.arguments[3],
                                  call.arguments[4],
                                  {},
                                  call.arguments[2]});
        });
        registry.bind(CommandId::InternetFileSize, [self](CommandCall& call) {
            self->transfer(call, {TransferCommand::FileSize,
                                  call.arguments[1],
                                  call.arguments[2],
                                  call.arguments[3],
                                  {},
                                  {}});
        });
        registry.bind(CommandId::InternetFileExists, [self](CommandCall& call) {
            self->transfer(call, {TransferCommand::FileExists,
                                  call.arguments[1],
                                  call.arguments[2],
                                  call.arguments[3],
                                  {},
                                  {}});
        });
        const auto connection = [](CommandCall& call) {
            // Writes "True" or "False" into the variable named by the first argument.
            call.variables.SetVariable(call.arguments[1], internetConnected() ? "True" : "False");
        };
        registry.bind(CommandId::CheckInternetConnection, connection);
        // Linux dials no connections: connecting is asking whether one exists.
        registry.bind(CommandId::ConnectToInternet, connection);
        // There is no connection to end, so nothing is done.
        registry.bind(CommandId::DisconnectFromInternet, [](CommandCall&) {});
    }

private:
    void transfer(CommandCall& call, const TransferCall& transferCall) {
        VariableStore& variables = call.variables;
        // Clearing [LastError] first means a transfer that succeeds leaves it empty.
        variables.SetLastError({});
        if (host_.busy.any()) {
            // A mail under way blocks a transfer too.
            refuseWhileBusy(variables, transferCall);
            return;
        }
        // The mark is cleared on every way out of this method.
        const BusyMark busy(host_.busy.internet);
        Interpreter& interpreter = host_.interpreter;
        const bool async = containsIgnoreCase(transferCall.options, "Async");
        // Input is locked, except for an Async call made while the interpreter's suspend count is
        // 0.
        const InputLock lock(interpreter.host(), !(async && interpreter.suspendCount() == 0));
        const bool reportsProgress = transferCall.command == TransferCommand::DownloadFile ||
                                     transferCall.command == TransferCommand::InternetGet;
        // The progress is reset before the job starts, so a script never reads the previous
        // transfer's value.
        if (reportsProgress) variables.SetVariable("[DownloadProgress]", "0");
        const bool progressWindow =
            reportsProgress && !containsIgnoreCase(transferCall.options, "HideProgress");

        WorkerSignal signal(host_.wake);
        // The job wakes the wait loop through the signal's notifier.
        TTomeletHTTP job(request(variables, transferCall), signal.notifier());
        job.start();
        std::unique_ptr<TransferProgressView> view;
        std::int64_t shown = job.progress();
        bool cancelled = false;
        // Writes only changes. The variable always gets the size of the value, so a progress of
        // -4096 is stored as "4096".
        const auto publish = [&] {
            if (job.progress() == shown) return;
            shown = job.progress();
            variables.SetVariable("[DownloadProgress]",
                                  std::to_string(shown >= 0 ? shown : -shown));
            if (view) view->showProgress(shown);
        };
        const bool finished = waitForWorker(
            interpreter, signal, [&job] { return job.done(); },
            [&] {
                if (!reportsProgress || cancelled) return;
                // Asked on every turn, not only when a block came: a stalled server must not
                // keep the script from cancelling.
                if (equalsIgnoreCase(variables.LookupVariable("DownloadProgress"), "Cancel") ||
                    (view && view->cancelled())) {
                    cancelled = true;
                    job.cancel();
                    return;
                }
                // The window opens at the first change in progress, if the options allow it and
                // the host can open one; a transfer with no change seen during the wait never
                // shows it.
                if (job.progress() == shown) return;
                if (progressWindow && !view && host_.openProgressView)
                    view = host_.openProgressView(
                        {host_.publicationTitle(),
                         withUrl(host_.downloadingText(), transferCall.url), host_.cancelText()});
                publish();
            });
        // When the wait gives up, the job is cancelled before the join, so the join does not wait
        // out the whole transfer.
        if (!finished) job.cancel();
        job.join();
        // The worker may have ended before the last look at it: its last word counts.
        if (finished && reportsProgress && !cancelled) publish();
        // The window closes before the results are stored.
        view.reset();
        store(variables, transferCall, job);
    }

    TransferRequest request(const VariableStore& variables, const TransferCall& call) const {
        TransferRequest request;
        request.mode =
            call.command == TransferCommand::FileSize || call.command == TransferCommand::FileExists
                ? TransferMode::HeaderQuery
                : TransferMode::BodyTransfer;
        request.url = call.url;
        request.agent = variables.LookupVariable("HTTPAgent");
        // An empty HTTPAgent sends the publication's title.
        if (request.agent.empty()) request.agent = host_.publicationTitle();
        request.referrer = variables.LookupVariable("HTTPReferrer");
        request.userName = variables.LookupVariable("HTTPUserID");
        request.password = variables.LookupVariable("HTTPUserPassword");
        // "abc" and "-3" both fall back to the host's default.
        const long timeout = readInteger(variables.LookupVariable("HTTPTimeOut")).value_or(0);
        // 0 (or nothing usable) means the default, never waiting for ever.
        request.timeout = timeout > 0 ? timeout : host_.defaultTimeout;
        // An HTTPPort that cannot be read as an integer gives -1.
        request.port = readInteger(variables.LookupVariable("HTTPPort")).value_or(-1);
        if (call.command == TransferCommand::InternetPost) {
            request.verb = "POST";
            request.postData = call.postData;
        }
        if (call.command == TransferCommand::DownloadFile)
            request.targetFile = resolvePublicationPath(call.file);
        request.certificateFile = host_.certificateFile;
        return request;
    }

    static void store(VariableStore& variables, const TransferCall& call, const TTomeletHTTP& job) {
        switch (call.command) {
        case TransferCommand::DownloadFile:
            break;
        case TransferCommand::InternetGet:
        case TransferCommand::InternetPost:
            // A failed Get or Post stores an empty text rather than any part that arrived.
            variables.SetVariable(call.variable, job.failed() ? std::string() : job.resultText());
            break;
        case TransferCommand::FileSize:
            variables.SetVariable(call.variable, std::to_string(job.contentLength()));
            break;
        case TransferCommand::FileExists:
            // FileExists returns here and skips the error step below, so a missing file leaves
            // [LastError] empty.
            variables.SetVariable(call.variable, job.failed() ? "False" : "True");
            return;
        }
        // The other commands report the job's error text in [LastError].
        if (!job.errorText().empty()) variables.SetLastError(job.errorText());
    }

    static void refuseWhileBusy(VariableStore& variables, const TransferCall& call) {
        // Each command with a result variable gets a refusal value. Post clears its variable,
        // FileSize stores "-1" and FileExists stores "False", while DownloadFile and InternetGet
        // leave theirs as they were.
        variables.SetLastError(GetMessageText(MessageId::OneInternetActionAtATime));
        switch (call.command) {
        case TransferCommand::InternetPost:
            variables.SetVariable(call.variable, "");
            break;
        case TransferCommand::FileSize:
            variables.SetVariable(call.variable, "-1");
            break;
        case TransferCommand::FileExists:
            variables.SetVariable(call.variable, "False");
            break;
        case TransferCommand::DownloadFile:
        case TransferCommand::InternetGet:
            break;
        }
    }

    InternetCommandsHost host_;
};

} // namespace

void bindInternetCommands(CommandRegistry& registry, InternetCommandsHost host) {
    // The shared object is handed to bind so each lambda can keep a share of it.
    const auto commands = std::make_shared<InternetCommands>(std::move(host));
    commands->bind(registry, commands);
}

} // namespace tomelet
