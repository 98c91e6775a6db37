#pragma once

#include "services/internet/InternetBusy.h"
#include "services/internet/TransferProgressView.h"

#include <functional>
#include <memory>
#include <string>

namespace tomelet {

// What "the system's default" time-out is here: a minute, as browsers wait for a server.
constexpr long DefaultTransferTimeout = 60'000;

class CommandRegistry;
class Interpreter;

// What the transfer commands need of the player.
struct InternetCommandsHost {
    Interpreter& interpreter;
    InternetBusy& busy;
    // The agent name when [HTTPAgent] is empty, and the progress window's caption.
    std::function<std::string()> publicationTitle;
    // L_DONWLOADFILE and L_CANCEL as the publication translates them.
    std::function<std::string()> downloadingText;
    std::function<std::string()> cancelText;
    // Null where there is no window system.
    std::function<std::unique_ptr<TransferProgressView>(const TransferProgressTexts&)>
        openProgressView;
    // Makes the waiting script look at its transfer again; called on the worker thread.
    std::function<void()> wake;
    // Certificates to trust instead of the system's; empty = the system's.
    std::string certificateFile;
    // Milliseconds to connect and to wait for data when [HTTPTimeOut] gives none.
    long defaultTimeout = DefaultTransferTimeout;
};

// DownloadFile, InternetGet, InternetPost, InternetFileSize, InternetFileExists,
// CheckInternetConnection, ConnectToInternet and DisconnectFromInternet.
void bindInternetCommands(CommandRegistry& registry, InternetCommandsHost host);

} // namespace tomelet
