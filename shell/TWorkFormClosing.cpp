// The publication window's close sequence: the close query (a mail under way, exit password,
// shut-down script), the close steps, and the destroy steps that end the player with
// [AppExitCode].

#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/core/PublicationObjects.h"
#include "package/imagecache/ImageCache.h"
#include "pages/ActionSources.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "shell/ApplicationTitle.h"
#include "shell/TWorkForm.h"
#include "windows/TPasswordEntryForm.h"
#include "windows/TQueryForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <charconv>
#include <tomelet/plugin.h>

namespace tomelet {
namespace {

// The text [ShutdownSource] holds while the shut-down script runs. Windows breaks out of the
// switch to the closing return, so it and any value outside the three cases read "Windows".
const char* shutdownSourceText(ShutdownSource source) {
    switch (source) {
    case ShutdownSource::Tomelet:
        return "Tomelet";
    case ShutdownSource::CloseButton:
        return "CloseButton";
    case ShutdownSource::Windows:
        break;
    }
    return "Windows";
}

// [AppExitCode] as the process's exit code: 0 unless the whole text is an integer.
int exitCodeFrom(std::string_view text) {
    // The whole text must parse, or the exit code is 0. For example, "42" gives 42; "42x" stops at
    // the x and gives 0; "", " 7" and a number beyond int's range fail and give 0. from_chars
    // takes a leading minus but not a plus.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace

void TWorkForm::requestClose(ShutdownSource source) {
    // Stored before close() because closeEvent runs inside close(), and closeQuery hands this
    // source to the shut-down script.
    shutdownSource_ = source;
    close();
}

void TWorkForm::closeEvent(QCloseEvent* event) {
    // Once the publication has closed, any further close goes through without asking again.
    if (publication_->phase() == PublicationPhase::Closed) {
        event->accept();
        return;
    }
    // A close that comes from outside the program rather than from close(): a disabled close
    // refuses it; otherwise it counts as the close button.
    if (event->spontaneous()) {
        if (publication_->frame.closeDisabled) {
            event->ignore();
            return;
        }
        shutdownSource_ = ShutdownSource::CloseButton;
    }
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    // The close steps run while the window still stands; the destroy steps follow its acceptance
    // and end the player.
    closeSteps();
    event->accept();
    destroySteps();
}

bool TWorkForm::closeQuery() {
    const PublicationSettings& settings = publication_->settings;
    // The three checks come in this order: mail, password, script. Each is skipped once the
    // publication is shutting down. Every way out resets the source to Windows, so the next close
    // that sets none reads Windows.
    if (host_->sendingMail() && !shuttingDown() && keepOpenForMail()) {
        shutdownSource_ = ShutdownSource::Windows;
        return false;
    }
    if (!settings.exitPassword.empty() && !shuttingDown() &&
        ShowPasswordDialog(dialogPublication(), settings.exitPassword) !=
            PasswordResult::Accepted) {
        shutdownSource_ = ShutdownSource::Windows;
        return false;
    }
    bool proceed = true;
    if (!settings.shutdownAction.empty() && !shuttingDown()) {
        // The script refuses the close by leaving [ShutdownStatus] as anything but TRUE, compared
        // ignoring case. It is read as soon as RunAction returns, then both variables are emptied.
        variables_.SetVariable("ShutdownStatus", "TRUE");
        variables_.SetVariable("ShutdownSource", shutdownSourceText(shutdownSource_));
        RunAction(settings.shutdownAction, {}, 0, ActionSource::Shutdown);
        proceed = equalsIgnoreCase(variables_.LookupVariable("ShutdownStatus"), "TRUE");
        variables_.SetVariable("ShutdownStatus", "");
        variables_.SetVariable("ShutdownSource", "");
    }
    shutdownSource_ = ShutdownSource::Windows;
    return proceed;
}

bool TWorkForm::keepOpenForMail() {
    const DialogPublication publication = dialogPublication();
    // A result of 1 keeps the publication open and refuses the close.
    return ShowQueryDialog(publication, applicationTitle(),
                           GetMessageText(MessageId::CancelSendingMailQuestion),
                           publication.yesNoButtons(), publication_->settings.messageBoxImage) == 1;
}

void TWorkForm::closeSteps(bool closeWindows) {
    // The position is saved while the window still has its size and place.
    if (closeWindows) host_->closeFloatingWindows();
    SaveWindowPosition();
    const TTLPageList& pages = publication_->pages();
    // No current page, a null page, means no page-exit script. The script runs with
    // RunRefusesPageChange so it cannot move to another page.
    if (const TTLPage* current = pages.page(pages.PageIndex()))
        RunAction(current->background().ExitAction(), current->name(), RunRefusesPageChange,
                  ActionSource::PageExit);
    PlayingPublication& publication = *publication_;
    if (PublicationObjects* objects = publication.objects()) objects->closing();
    // Closed for good already when the page's exit script closed the window.
    if (!publication.shuttingDown()) publication.enter(PublicationPhase::Closing);
    tellPlugIns(TOMELET_MESSAGE_CLOSING);
    // The timers stop here so no update tick or auto-return fires once the publication is closing.
    publication.updateTimer.stop();
    publication.autoReturnTimer.stop();
    host_->stopMedia();
    if (PageDisplay* display = publication.pageDisplay()) display->slideShow().Stop();
    qApp->removeEventFilter(this);
    publication.hiddenPointer.reset();
}

void TWorkForm::destroySteps() {
    publication_->enter(PublicationPhase::Closed);
    // The exit code is taken before the variables are cleared, which would lose [AppExitCode].
    exitCode_ = exitCodeFrom(variables_.LookupVariable("AppExitCode"));
    variables_.ClearVariables({});
    images_.Clear();
    host_->closed();
}

} // namespace tomelet
