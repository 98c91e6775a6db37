/*
 * Builds and owns the script side of the publication window: the interpreter and its command
 * registry, plus plug-ins, floating windows, media, network, program and print commands, all bound
 * to one TWorkForm. The constructor attaches the system variables, binds every command family and
 * registers itself as the window's host last. From then on the window calls back through the host
 * methods for scripts, page and window events, and closing. Commands that depend on the loaded
 * publication are bound again by publicationReplaced. A debugger and a trace can be attached
 * later; they share the interpreter's single observer slot through observeScripts.
 */
#include "shell/PlayerScripting.h"

#include "commands/CoreCommands.h"
#include "engine/DebuggerLink.h"
#include "engine/MathCommands.h"
#include "engine/ScriptObserverPair.h"
#include "engine/ScriptTrace.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/core/ObjectCommands.h"
#include "objects/core/ObjectLookup.h"
#include "objects/core/PublicationFile.h"
#include "objects/core/PublicationObjects.h"
#include "objects/core/TTomeletObj.h"
#include "objects/movement/MovementCommands.h"
#include "package/LocalisedTexts.h"
#include "package/Package.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "services/internet/InternetCommands.h"
#include "services/mail/MailCommands.h"
#include "services/media/MediaModule.h"
#include "services/programs/ProgramCommands.h"
#include "shell/ApplicationTitle.h"
#include "shell/CartoonPlayer.h"
#include "shell/CommandLine.h"
#include "shell/HelpFile.h"
#include "shell/IconCommands.h"
#include "shell/NavigationCommands.h"
#include "shell/PageCommands.h"
#include "shell/ProgramHostPanel.h"
#include "shell/PublicationMenus.h"
#include "shell/SlideShowCommands.h"
#include "shell/TWorkForm.h"
#include "shell/menus/MenuItemCommands.h"
#include "shell/printing/qt/PrintCommands.h"
#include "windows/DialogCommands.h"
#include "windows/FindCommands.h"
#include "windows/PopUpCommands.h"
#include "windows/TInputBoxForm.h"
#include "windows/TMailProgressForm.h"
#include "windows/TQueryForm.h"
#include "windows/TomeletTray.h"
#include "windows/WindowCommands.h"

#include <QCoreApplication>
#include <QPointer>

namespace tomelet {

PlayerScripting::PlayerScripting(TWorkForm& window, VariableStore& variables, Package& package,
                                 std::string programFile, std::vector<std::string> parameters)
    : window_(window), variables_(variables), package_(package),
      programFile_(std::move(programFile)), commandLineText_(tomelet::commandLineText(parameters)),
      windowVariables_(window), pointer_(window), interpreter_(variables_, registry_, pump_, *this),
      plugIns_(window, interpreter_, package) {
    // The providers point at this object and its members; they are attached to the variable store
    // here, and the destructor detaches them.
    SystemVariableProviders providers;
    providers.publication = this;
    providers.actionRun = &interpreter_;
    providers.window = &windowVariables_;
    providers.clipboard = &clipboard_;
    providers.systemInfo = &systemInfo_;
    providers.mail = &mailServer_;
    systemVariables_.bind(providers);
    systemVariables_.attachTo(variables_);
    interpreter_.setPackage(&package_);
    interpreter_.setErrorDisplay(window_.settings().showErrors);
    // The host's callbacks read the window's state each time they are called, so later changes of
    // style, settings or pages are seen.
    windowList_ = std::make_unique<FloatingWindowList>(FloatingWindowHost{
        .window = &window_,
        .pages = [this]() -> TTLPageList& { return window_.pageList(); },
        .variables = variables_,
        .images = window_.dialogPublication().images,
        .package = package_,
        .runSubroutine =
            [this](std::string_view label) { return interpreter_.RunSubroutine(label, 0); },
        .pageCentred =
            [this] {
                // Floating windows are centred on the page only in the full-screen and work-area
                // styles.
                return window_.style() == WindowStyle::FullScreen ||
                       window_.style() == WindowStyle::WorkArea;
            },
        .inputEndsPublication = [this] { return window_.inputEndsScreenSaver(); },
        .exclusiveWindow =
            [this](std::intptr_t handle) {
                // Message 4 reaches the debugger only while one is running; without a debugger the
                // call does nothing.
                if (debugger_) debugger_->message(4, handle);
            },
        .help =
            [this] {
                // false means no help file is set, and nothing is shown.
                if (window_.settings().helpFile.empty()) return false;
                showHelp();
                return true;
            }});
    bindPopUpCommands(
        registry_, windowList_->host(), [this] { return window_.dialogPublication().font(); },
        [this] { return windowList_->customBackgrounds(); });
    bindCoreCommands(registry_);
    seedRandomFromClock();
    bindNavigationCommands(registry_, window_);
    bindSlideShowCommands(registry_, window_, interpreter_);
    bindPageCommands(registry_, window_);
    bindMenuItemCommands(registry_, [this]() -> MenuModel* {
        return window_.menus() ? &window_.menus()->model() : nullptr;
    });
    bindIconCommands(registry_, window_, package_, [this](const QIcon& icon) {
        TTomeletTrayIcon* tray = window_.trayIcon();
        if (tray != nullptr) tray->setIcon(icon);
        // The lambda reports true only when the window has a tray icon to change.
        return tray != nullptr;
    });
    // These two are bound again, in the same order, when the publication is replaced.
    bindPublicationCommands();
    applyTestRun();
    registry_.bind(CommandId::HelpTopic, [this](CommandCall&) { showHelp(); });
    bindPrograms();
    bindNetwork();
    bindMedia();
    bindPrintCommands(registry_, {window_, [this]() -> TTLPageList& { return window_.pageList(); },
                                  [this] { return window_.settings().bypassPrintDialog; },
                                  window_.dialogPublication().images, package_});
    // The window calls back into this object from here on; the destructor clears this first.
    window_.setHost(this);
}

PlayerScripting::~PlayerScripting() {
    // The host and the observer are cleared before the objects they point at are freed; the system
    // variables are detached last, because their providers point into this object.
    window_.setHost(nullptr);
    interpreter_.setObserver(nullptr);
    observers_.reset();
    debugger_.reset();
    trace_.reset();
    windowList_.reset();
    variables_.setSystemVariables(nullptr);
}

void PlayerScripting::runScript(std::string_view script, std::uint8_t flags, std::uint8_t source,
                                int objectType, std::string_view name) {
    // Event scripts carry their object type and name to the interpreter; subroutines carry only a
    // label and flags.
    interpreter_.RunEventScript(script, flags, source, objectType, name);
}

void PlayerScripting::runSubroutine(std::string_view label, std::uint8_t flags) {
    interpreter_.RunSubroutine(label, flags);
}

void PlayerScripting::started() {
    // The started and closed events reach playerEvents_ only when a handler was set.
    if (playerEvents_.started) playerEvents_.started();
}

void PlayerScripting::pageShown(int pageIndex) {
    // Debugger message 0 carries the index of the newly shown page.
    if (debugger_) debugger_->message(0, pageIndex);
}

void PlayerScripting::plugInMessage(std::int32_t code, std::int32_t value) {
    plugIns_.plugIns().BroadcastMessage(code, value);
}

void PlayerScripting::windowOrderChanged(int order) {
    // Order 1 is passed as true and every other order as false; the debugger then gets message 3.
    windowList_->windowOrderChanged(order == 1);
    if (debugger_) debugger_->message(3, 0);
}

void PlayerScripting::minimisedChanged(bool minimised) {
    // Minimising reaches the floating windows only when the window order is 1.
    if (window_.windowOrder() == 1) windowList_->publicationMinimised(minimised);
}

void PlayerScripting::closeFloatingWindows() {
    windowList_->closeEverything();
}

void PlayerScripting::stopMedia() {
    // media_ is set by bindMedia in the constructor, so it exists from then on.
    media_->stopAll();
}

void PlayerScripting::closed() {
    // The publication is gone: the run that waits under the close (a mail being sent, a
    // transfer) ends here instead of going on for nobody, and the error its command ends with
    // is not shown over a publication that is no longer there.
    stop();
    interpreter_.setErrorDisplay(false);
    if (playerEvents_.closed) playerEvents_.closed();
}

void PlayerScripting::publicationReplaced() {
    // The object, movement, dialog, find and window commands and the test-run setting use the
    // loaded publication's pages and package directory, so they are bound anew for the new one.
    bindPublicationCommands();
    applyTestRun();
}

void PlayerScripting::bindPublicationCommands() {
    // These ObjectPlaces are shared by the object, movement and find commands; page changes go
    // straight to the page display, and files are read from the package after variable expansion.
    const ObjectPlaces places{
        window_.pageList(), [this] { return windowList_->customBackgrounds(); },
        [this](int pageIndex) { window_.pageDisplay().ChangePage(pageIndex, true); },
        [this](const TextWindowCall& call) { return windowList_->showTextWindow(call); },
        [this](std::string_view file) {
            return readPublicationFile(package_, variables_.ExpandVariables(file));
        }};
    bindObjectCommands(registry_, places);
    bindMovementCommands(
        registry_, places,
        {interpreter_, [window = QPointer<TWorkForm>(&window_)](const std::string& script) {
             // The finished-movement script is posted rather than run, and is dropped if the
             // window was destroyed before the movement ended.
             if (window)
                 window->postScript(script, std::string(), 0, ObjectSource::MovementFinished);
         }});
    bindDialogCommands(registry_, window_.dialogPublication());
    bindWindowCommands(
        registry_, *windowList_,
        bindFindCommands(registry_, window_.dialogPublication(), places, variables_));
}

void PlayerScripting::bindPrograms() {
    programs_.postExitAction = [this](const std::string& script) {
        // A launched program's exit script is posted to the window with flags 0 rather than run at
        // once.
        window_.postScript(script, std::string(), 0, 0);
    };
    const std::filesystem::path program(programFile_);
    LaunchPlaces places;
    // With no program file the program folder stays unset; the stem of an empty path is empty as
    // well.
    if (!programFile_.empty()) places.programFolder = program.parent_path().string();
    places.extractionFolder = package_.extractor().extractionFolder();
    bindProgramCommands(
        registry_,
        {interpreter_, programs_, ProgramTable::standard(), std::move(places),
         program.stem().string(),
         // An empty text would report the failure as success: without the publication's own,
         // the standard one says it.
         [this] {
             const std::string& text =
                 window_.localisedTexts()[std::size_t(LocalisedText::InternetError)];
             return text.empty() ? std::string(standardLocalisedText(LocalisedText::InternetError))
                                 : text;
         },
         // The rectangle is the call's first argument.
         [this](CommandCall& call, bool coverSizeGrip) -> std::shared_ptr<ProgramHost> {
             const ObjectReference found = findOrReport(
                 call, {window_.pageList(), [this] { return windowList_->customBackgrounds(); }});
             // findOrReport has already reported a missing object; a panel that cannot be made
             // leaves its error in [LastError] and returns null.
             if (!found) return nullptr;
             std::string error;
             std::shared_ptr<ProgramHost> host =
                 createProgramHostPanel(*found.object, coverSizeGrip, error);
             if (!host) call.variables.SetLastError(error);
             return host;
         }});
}

void PlayerScripting::bindNetwork() {
    const auto text = [this](LocalisedText id) {
        // Each text is read from the window when it is asked for, so a replaced publication's
        // texts are used.
        return [this, id] { return window_.localisedTexts()[std::size_t(id)]; };
    };
    const auto title = [this] { return window_.settings().title; };
    const auto progressWindow = [this](const TransferProgressTexts& texts) {
        return std::unique_ptr<TransferProgressView>(
            std::make_unique<TransferProgressWindow>(window_.dialogPublication().font(), texts));
    };
    // Any message ends the waiting script's sleep; one that is not held while input is.
    const auto wake = [] {
        // The empty queued call only posts an event to the application; its arrival is what wakes
        // the sleep.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    };
    bindInternetCommands(registry_, {interpreter_,
                                     internetBusy_,
                                     title,
                                     text(LocalisedText::DownloadFile),
                                     text(LocalisedText::Cancel),
                                     progressWindow,
                                     wake,
                                     {}});
    bindMailCommands(
        registry_,
        {interpreter_,
         internetBusy_,
         mailServer_,
         title,
         text(LocalisedText::SendEmail),
         text(LocalisedText::MailServer),
         text(LocalisedText::Cancel),
         [this](const std::string& title, const std::string& prompt, const std::string& initial) {
             const DialogPublication& publication = window_.dialogPublication();
             return std::optional<std::string>(ShowInputDialog(
                 publication.font(), title, prompt, initial,
                 publication.text(LocalisedText::Cancel), publication.text(LocalisedText::Ok)));
         },
         progressWindow,
         wake,
         {}});
}

void PlayerScripting::applyTestRun() {
    const PackageDirectory& directory = package_.reader().directory();
    // The second test-run text goes to the interpreter together with the flag.
    interpreter_.setTestRun(testRun(), directory.testRunTexts[1]);
}

std::optional<std::string> PlayerScripting::startDebugger(const std::string& nativeFolder) {
    // A second start while a debugger runs does nothing and reports no error.
    if (debugger_) return std::nullopt;
    const PackageDirectory& directory = package_.reader().directory();
    std::string folder = nativeFolder;
    // Without a given folder, a test-run package's first test-run text names it, resolved to a
    // native path; with neither, no debugger starts and no error is given.
    if (folder.empty() && directory.isTestRun() && !directory.testRunTexts[0].empty())
        folder = resolvePublicationPath(directory.testRunTexts[0]);
    if (folder.empty()) return std::nullopt;
    // debugRun_ is set before applyTestRun, so testRun() already counts an explicitly given
    // folder.
    debugRun_ = !nativeFolder.empty();
    applyTestRun();
    const std::intptr_t window = plugIns_.windowHandle();
    // A package that is not a test run still talks to the debugger in TestRun mode.
    const std::uint8_t mode = directory.isTestRun() ? directory.testRunMode : TestRunMode::TestRun;
    std::string error;
    // The window handle is passed in both places the link takes one.
    debugger_ = DebuggerLink::start(folder, {window, window, mode}, registry_, error);
    if (!debugger_) return error;
    observeScripts();
    return std::nullopt;
}

std::optional<std::string> PlayerScripting::startTrace(const std::string& file) {
    std::string error;
    trace_ = ScriptTrace::open(file, error);
    if (!trace_) return error;
    observeScripts();
    return std::nullopt;
}

void PlayerScripting::observeScripts() {
    // The observer is cleared before observers_ is freed, so the interpreter never holds a freed
    // pair. With both running, a pair forwards to each; with only the trace, or with neither,
    // trace_.get() is set, which is null when there is no trace.
    interpreter_.setObserver(nullptr);
    observers_.reset();
    if (debugger_ && trace_) {
        observers_ = std::make_unique<ScriptObserverPair>(*debugger_, *trace_);
        interpreter_.setObserver(observers_.get());
    } else if (debugger_) {
        interpreter_.setObserver(debugger_.get());
    } else {
        interpreter_.setObserver(trace_.get());
    }
}

void PlayerScripting::bindMedia() {
    media_ = bindMediaCommands(
        registry_,
        {.interpreter = interpreter_,
         .package = package_,
         .extractErrorText =
             [this] {
                 return std::string(window_.dialogPublication().text(LocalisedText::ExtractError));
             },
         .page =
             [this] {
                 // The page size is the window's page area; the origin is where the shown page's
                 // background sits in window coordinates, and it keeps MediaPage's defaults when
                 // no page is shown.
                 MediaPage page{.window = &window_,
                                .width = window_.pageArea().width(),
                                .height = window_.pageArea().height()};
                 const TTLPageList& pages = window_.pageList();
                 if (const TTLPage* shown = pages.page(pages.PageIndex())) {
                     const QPoint origin = shown->background().mapTo(&window_, QPoint());
                     page.originX = origin.x();
                     page.originY = origin.y();
                 }
                 return page;
             },
         .devices = loadMediaDevices,
         .startCartoon =
             [this](CartoonRequest request, std::function<void()> ended) {
                 return startCartoon(&window_, std::move(request), std::move(ended));
             }});
}

void PlayerScripting::stop() {
    interpreter_.setStopFlag();
    pump_.terminate();
}

void PlayerScripting::showHelp() {
    // When helpFilePath gives no path, nothing is shown.
    if (const std::optional<std::string> path =
            helpFilePath(window_.settings().helpFile, variables_, package_))
        showHelpFile(*path);
}

void PlayerScripting::holdForDebugger(bool held) {
    // timerPause takes text: "0" while held and "1" on release; the page objects are skipped when
    // there are none.
    const std::string_view resume = held ? "0" : "1";
    if (PublicationObjects* objects = window_.objects()) objects->timerPause(resume);
    windowList_->timerPause(resume);
}

void PlayerScripting::receiveCommandLine(const std::string& text) {
    commandLineText_ = text;
    // The change is notified and CommandLine_OnChange is posted, not called, so it runs later from
    // the window.
    variables_.notifyVariableChanged("CommandLine", std::nullopt);
    window_.postSubroutineCall("CommandLine_OnChange");
}

std::string_view PlayerScripting::subroutineScript() const {
    return window_.settings().subroutineAction;
}

void PlayerScripting::showError(std::string_view text) {
    const DialogPublication publication = window_.dialogPublication();
    // Errors show under the localised error title and failures under the publication's own title;
    // both use the alert image.
    ShowQueryDialog(publication, publication.text(LocalisedText::ErrorTitle), text,
                    publication.text(LocalisedText::Ok), window_.settings().alertBoxImage);
}

void PlayerScripting::showFailure(std::string_view message) {
    const DialogPublication publication = window_.dialogPublication();
    ShowQueryDialog(publication, window_.settings().title, message,
                    publication.text(LocalisedText::Ok), window_.settings().alertBoxImage);
}

bool PlayerScripting::askToExit(std::string_view title, std::string_view message) {
    const DialogPublication publication = window_.dialogPublication();
    // The answer is true only when the dialog returns 1.
    return ShowQueryDialog(publication, title, message, publication.yesNoButtons(),
                           window_.settings().exitBoxImage) == 1;
}

void PlayerScripting::closeByScript() {
    window_.requestClose(ShutdownSource::Tomelet);
    // The running script is stopped only when the request has left the window shutting down.
    if (window_.shuttingDown()) stop();
}

bool PlayerScripting::escapeMayClose() const {
    return window_.settings().allowEscape;
}

void PlayerScripting::showBreakPoint(std::string_view text) {
    const DialogPublication publication = window_.dialogPublication();
    ShowQueryDialog(publication, "BreakPoint", text, publication.text(LocalisedText::Ok),
                    window_.settings().alertBoxImage);
}

void PlayerScripting::restartIdleTimer() {
    window_.restartAutoReturn();
}

void PlayerScripting::setInputEnabled(bool enabled) {
    window_.SetInputEnabled(enabled);
}

std::string PlayerScripting::pageTitle() const {
    const TTLPageList& pages = window_.pageList();
    // The title comes from NextPageIndex rather than PageIndex, and is empty when that index names
    // no page.
    const TTLPage* page = pages.page(pages.NextPageIndex());
    return page ? page->name() : std::string();
}

int PlayerScripting::pageIndex() const {
    return window_.pageList().PageIndex();
}
int PlayerScripting::pageListCount() const {
    return window_.pageList().count();
}
std::string PlayerScripting::author() const {
    return window_.settings().author;
}
std::string PlayerScripting::version() const {
    return window_.settings().publicationVersion;
}

char PlayerScripting::kind() const {
    // Screen savers give 'S', tray applications 'T' and every other kind 'A'.
    switch (package_.reader().directory().publicationKind) {
    case PublicationKind::ScreenSaver:
        return 'S';
    case PublicationKind::TrayApplication:
        return 'T';
    default:
        return 'A';
    }
}

bool PlayerScripting::testRun() const {
    // A debugger started with a given folder makes the run a test run, even for a package that is
    // not one.
    return debugRun_ || package_.reader().directory().isTestRun();
}

std::string PlayerScripting::packageFile() const {
    // Native paths are turned into publication paths before scripts see them.
    return toPublicationPath(package_.reader().packageFile().string());
}

std::string PlayerScripting::executableFile() const {
    return toPublicationPath(programFile_);
}

std::string PlayerScripting::commandLineText() const {
    return commandLineText_;
}

} // namespace tomelet
