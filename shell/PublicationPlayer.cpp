/*
 * Plays a publication: it opens the package behind a splash screen, builds the work window and
 * scripting, and can replace the playing publication with another one. start runs these steps in
 * order: load, single-instance claim, window, scripting, trace and debugger, then automation and
 * player events, then showPublication. A step that fails reports and returns an exit code, while
 * nullopt asks the caller to run the event loop. Chaining takes two steps. ChainPublication finds
 * the file, stops the running scripts and queues replacePublication, which loads the new package
 * into the same window and scripting.
 */
#include "shell/PublicationPlayer.h"

#include "commands/WholeFile.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptLanguage.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "package/Package.h"
#include "package/imagecache/ImageCache.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtCursors.h"
#include "services/dbus/AutomationNames.h"
#include "shell/CommandLine.h"
#include "shell/PlayerAutomation.h"
#include "shell/PlayerScripting.h"
#include "shell/TSplashScreenForm.h"
#include "shell/TWorkForm.h"
#include "windows/DialogFont.h"
#include "windows/TPasswordEntryForm.h"
#include "windows/TQueryForm.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>

namespace tomelet {
namespace {

// The file RunTomelet names: as written when it exists; else its name in the folder of the
// playing package; else its name along the search path.
std::optional<std::filesystem::path> findPublication(std::string_view file,
                                                     const std::filesystem::path& playing) {
    namespace fs = std::filesystem;
    // One error_code serves every is_regular_file call, so a failed query counts as "not a file"
    // instead of throwing.
    std::error_code error;
    const fs::path written = resolvePublicationPath(file);
    // A bare name has no parent path, so it is never taken from the current folder here; it goes
    // straight to the folder and search-path lookups.
    if (written.has_parent_path() && fs::is_regular_file(written, error)) return written;
    const fs::path name = written.filename();
    // A path that ends in a separator has no file name, so there is nothing to look for elsewhere.
    if (name.empty()) return std::nullopt;
    const fs::path beside = resolveExistingPath((playing.parent_path() / name).string());
    if (fs::is_regular_file(beside, error)) return beside;
    const char* searchPath = std::getenv("PATH");
    // Without PATH there is no search-path lookup.
    std::string_view folders = searchPath ? searchPath : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        // For the last folder, find gives npos and substr takes the rest. An empty entry, as in
        // "a::b", yields the bare name, relative to the current folder.
        const fs::path candidate = fs::path(folders.substr(0, colon)) / name;
        if (fs::is_regular_file(candidate, error)) return candidate;
        // For example, PATH "/usr/bin:/opt/x" tries /usr/bin/name and then /opt/x/name.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return std::nullopt;
}

} // namespace

// The dialog uses the font of default settings, because the failing publication's settings may
// never have been read. The detail goes only to standard error.
void reportStartupFailure(const StartupFailure& failure) {
    ShowQueryDialog(dialogFont(PublicationSettings{}), failure.title, failure.message,
                    GetMessageText(MessageId::Ok));
    if (!failure.detail.empty()) std::cerr << "(" << failure.detail << ")\n";
}

PublicationPlayer::PublicationPlayer(std::filesystem::path program,
                                     std::vector<std::string> parameters, RunMode runMode)
    : program_(std::move(program)), parameters_(std::move(parameters)), runMode_(runMode),
      package_(Package::instance()) {}

// Automation and scripting hold references to the window, so they go before it. The package closes
// after everything that might still use it.
PublicationPlayer::~PublicationPlayer() {
    automation_.reset();
    scripting_.reset();
    window_.reset();
    splash_.reset();
    releaseScriptLanguageEngine();
    package_.ClosePackage(true);
}

std::optional<StartupFailure> PublicationPlayer::load(const std::filesystem::path& packageFile) {
    ReadingProgress reading;
    // Called once the package is open and before its text is read. The splash shows, and its bar
    // runs up to the text size.
    reading.packageOpened = [this](const Package& opened, std::uint64_t textSize) {
        splash_ = TSplashScreenForm::ShowSplash(opened);
        if (splash_) splash_->setProgressMaximum(textSize);
    };
    reading.bytesRead = [this](std::uint64_t bytesRead) {
        if (splash_) splash_->setProgress(bytesRead);
    };
    loaded_ = openPublication(package_, packageFile, reading);
    // No splash stays up over the failure report.
    if (loaded_.failure) splash_.reset();
    return loaded_.failure;
}

std::optional<int> PublicationPlayer::start(const std::filesystem::path& packageFile) {
    if (const std::optional<StartupFailure> failure = load(packageFile)) {
        reportStartupFailure(*failure);
        return 1;
    }
    // A publication that runs once per user hands a later start's command line to the
    // running copy, and the later start ends without showing anything.
    if (package_.reader().directory().singleInstance) {
        // The key is the package file's stem, so two starts of files with the same stem count as
        // the same publication.
        singleInstance_.emplace(packageFile.stem().string());
        switch (singleInstance_->claimOrHandOver(commandLineText(parameters_))) {
        case QtSingleInstance::Outcome::First:
            break;
        case QtSingleInstance::Outcome::HandedOver:
            splash_.reset();
            return 0;
        case QtSingleInstance::Outcome::Unreachable:
            std::cerr << "tomelet: another copy of this publication runs but does not answer\n";
            return 1;
        }
    }
    // Changing the display's mode is the desktop's business on this system: the publication
    // plays in the mode the desktop has.
    window_ = std::make_unique<TWorkForm>(VariableStore::instance(), ImageCache::instance());
    createWindowFromPublication();
    // Scripting is created after the window because PlayerScripting takes the window.
    createScripting();
    // A trace that cannot start ends the start with exit 1, reported on standard error without a
    // dialog.
    if (!traceFile_.empty())
        if (const std::optional<std::string> failure = scripting_->startTrace(traceFile_)) {
            splash_.reset();
            std::cerr << "tomelet: " << *failure << '\n';
            return 1;
        }
    if (const std::optional<std::string> failure = scripting_->startDebugger(debuggerFolder_)) {
        splash_.reset();
        reportStartupFailure({window_->settings().title,
                              GetMessageText(MessageId::CannotInitializeDebugger), *failure});
        return 1;
    }
    scripting_->plugIns().publicationLoaded();
    // Command lines handed over by later starts go to the running scripts and bring the window to
    // the front.
    if (singleInstance_)
        singleInstance_->onCommandLine = [this](const std::string& text) {
            scripting_->receiveCommandLine(text);
            window_->bringToFront();
        };
    automation_ = std::make_unique<PlayerAutomation>(*window_, scripting_->interpreter(),
                                                     VariableStore::instance(),
                                                     automationBusName(program_.string()));
    // Whether the player ends when its last automation client leaves depends on startedForClient_.
    automation_->setEndsWithLastClient(startedForClient_);
    scripting_->setPlayerEvents({.started =
                                     [this] {
                                         automation_->start();
                                         if (afterStart_) afterStart_();
                                     },
                                 .closed = [] { QCoreApplication::exit(0); }});
    // A refused password ends with exit 0 and no event loop.
    if (!showPublication()) return 0;
    return std::nullopt;
}

void PublicationPlayer::installCursors() {
    const PublicationSettings& settings = loaded_.model.settings;
    const std::pair<const std::string&, CursorSlot> cursorFiles[] = {
        {settings.applicationCursor, CursorSlot::Application},
        {settings.hotSpotCursor, CursorSlot::HotSpot},
        {settings.dragCursor, CursorSlot::Drag},
        {settings.busyCursor, CursorSlot::Busy},
    };
    QtCursors& cursors = QtCursors::instance();
    // The slots are reset first, so a chained publication without its own cursors does not keep
    // the previous one's.
    cursors.reset();
    // A cursor that cannot be read leaves the built-in one.
    for (const auto& [name, slot] : cursorFiles) {
        if (name.empty()) continue;
        const PackageResult<DiskFile> found = package_.extractor().GetFile(name, false);
        std::string bytes;
        // Any nonzero result from readWholeFile means the file could not be read, and the slot is
        // skipped.
        if (!found || readWholeFile(resolvePublicationPath(found->path), bytes) != 0) continue;
        cursors.load(slot, bytes, name);
    }
}

void PublicationPlayer::createWindowFromPublication() {
    // Before anything is written out: cursors, fonts, plug-ins and their support files.
    package_.extractor().chooseExtractionFolder(loaded_.model.settings.extractOptions,
                                                loaded_.model.settings.extractDirectory);
    installCursors();
    package_.installer().InstallFonts(fonts_);
    TWorkForm::StartOptions options;
    options.runMode = runMode_;
    options.parameters = parameters_;
    // The package directory's start page, or page 1 when it names none.
    options.directoryStartPage = package_.reader().directory().startPage.value_or(1);
    options.trayPublication =
        package_.reader().directory().publicationKind == PublicationKind::TrayApplication;
    window_->createFromPublication(loaded_.model, options);
    // On the first start scripting_ is still null here, because it is created afterwards. On
    // chaining, the existing interpreter takes the new publication's error setting.
    if (scripting_) scripting_->interpreter().setErrorDisplay(window_->settings().showErrors);
}

bool PublicationPlayer::showPublication() {
    // The splash goes before the window or the password dialog shows, once it has been seen
    // long enough.
    if (splash_) {
        splash_->CloseSplash();
        splash_.reset();
    }
    const std::string& password = window_->settings().startPassword;
    // Returning false tells the caller the user did not pass the password; the window is never
    // presented.
    if (!password.empty() &&
        ShowPasswordDialog(window_->dialogPublication(), password) != PasswordResult::Accepted)
        return false;
    window_->present();
    return true;
}

int PublicationPlayer::exitCode() const {
    if (chainFailed_) return 1;
    // A failed chain overrides whatever code the window would give.
    return window_ ? window_->exitCode() : 0;
}

// Creates a window and scripting on demand without loading any publication.
PlayerScripting& PublicationPlayer::idleScripting() {
    if (!window_)
        window_ = std::make_unique<TWorkForm>(VariableStore::instance(), ImageCache::instance());
    if (!scripting_) createScripting();
    return *scripting_;
}

void PublicationPlayer::createScripting() {
    scripting_ = std::make_unique<PlayerScripting>(*window_, VariableStore::instance(), package_,
                                                   program_.string(), parameters_);
    // What only X lets a program do fails with its reason when the user chose native Wayland.
    scripting_->registry().setNativeWayland(isNativeWayland());
    // Every newly created registry gets the RunTomelet binding, so each scripting instance chains
    // through this player.
    bindChaining();
}

void PublicationPlayer::bindChaining() {
    scripting_->registry().bind(CommandId::RunTomelet, [this](CommandCall& call) {
        // Argument 1 is the file and argument 2 the options, matched case-insensitively;
        // "clearvars closewindows" sets both flags.
        const std::string& options = call.arguments[2];
        ChainPublication(call.arguments[1], containsIgnoreCase(options, "CLEARVARS"),
                         containsIgnoreCase(options, "CLOSEWINDOWS"));
    });
}

void PublicationPlayer::ChainPublication(std::string_view file, bool clearVariables,
                                         bool closeWindows) {
    VariableStore& variables = VariableStore::instance();
    // LastError is cleared first, so a chain that gets going leaves it empty.
    variables.SetLastError({});
    const std::optional<std::filesystem::path> found =
        findPublication(file, package_.reader().packageFile());
    if (!found) {
        variables.SetLastError(FileErrorText(FileErrorCode::FileNotFound));
        return;
    }
    // When the window declines to chain, nothing else changes.
    if (!window_->beginChaining(closeWindows)) return;
    // The scripts running now end at their next line; the new publication is built once
    // they have.
    scripting_->interpreter().renew();
    // The zero-delay timer runs from the event loop after the current command returns. With the
    // window as its context, it is dropped if the window is destroyed first.
    QTimer::singleShot(0, window_.get(), [this, packageFile = *found, clearVariables] {
        replacePublication(packageFile, clearVariables);
    });
}

void PublicationPlayer::replacePublication(const std::filesystem::path& packageFile,
                                           bool clearVariables) {
    // The old publication's window content goes first, then its package, then the interpreter is
    // renewed again before the new package is read.
    window_->closeForChaining(clearVariables);
    package_.ClosePackage(true);
    scripting_->interpreter().renew();
    if (const std::optional<StartupFailure> failure = load(packageFile)) {
        window_->hide();
        scripting_->windowList().closeEverything();
        // When variables were kept for the new publication and it fails to load, they are cleared
        // here.
        if (!clearVariables) VariableStore::instance().ClearVariables({});
        reportStartupFailure(*failure);
        chainFailed_ = true;
        // chainFailed_ makes exitCode() return 1 as well, since otherwise it would read the
        // window's code.
        QCoreApplication::exit(1);
        return;
    }
    createWindowFromPublication();
    scripting_->plugIns().publicationLoaded();
    // A refused password ends the player with exit 0.
    if (!showPublication()) {
        window_->hide();
        QCoreApplication::exit(0);
        return;
    }
    window_->present();
}

} // namespace tomelet
