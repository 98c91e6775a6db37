#pragma once

#include "services/internet/InternetBusy.h"
#include "services/internet/TransferProgressView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tomelet {

class CommandRegistry;
class Interpreter;
class MailServerSetting;

// What SendMail needs of the player.
struct MailCommandsHost {
    Interpreter& interpreter;
    InternetBusy& busy;
    MailServerSetting& server;
    // The progress window's caption.
    std::function<std::string()> publicationTitle;
    // L_SENDEMAIL, L_MAILSERVER and L_CANCEL as the publication translates them.
    std::function<std::string()> sendingText;
    std::function<std::string()> serverPromptText;
    std::function<std::string()> cancelText;
    // The text-entry dialog: the answer, or nothing when the user cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& prompt,
                                             const std::string& initial)>
        askForServer;
    // Null where there is no window system.
    std::function<std::unique_ptr<TransferProgressView>(const TransferProgressTexts&)>
        openProgressView;
    // Makes the waiting script look at its mail again; called on the worker thread.
    std::function<void()> wake;
    std::string certificateFile;
};

void bindMailCommands(CommandRegistry& registry, MailCommandsHost host);

} // namespace tomelet
