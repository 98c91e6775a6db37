/*
 * The publication's main window. It holds the current PlayingPublication in a scroll area and
 * builds its pages, menus and objects. It moves the publication through its phases from Hidden to
 * Playing. A Show event and then the native window's first expose start a settling timer. That
 * timer's timeout shows the pages, starts the update and auto-return timers and displays the start
 * page. Scripts, subroutines, page events and plug-in messages go to a WorkFormHost, which is a
 * shared default until setHost gives another. Posted work defers scripts and page changes out of
 * the current call.
 */
#include "shell/TWorkForm.h"

#include "engine/ActionEval.h"
#include "engine/BrowserOrigin.h"
#include "engine/ScriptLabels.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "objects/core/PublicationObjects.h"
#include "package/imagecache/ImageCache.h"
#include "pages/ActionSources.h"
#include "pages/TTLPageList.h"
#include "platform/CodePage.h"
#include "platform/EmulatedRegistry.h"
#include "platform/qt/QtCursors.h"
#include "shell/ApplicationTitle.h"
#include "shell/CommandLine.h"
#include "shell/PublicationMenus.h"
#include "windows/TomeletTray.h"

#include <QApplication>
#include <QMenuBar>
#include <QScrollArea>
#include <QWindow>
#include <chrono>
#include <tomelet/plugin.h>
#include <utility>

namespace tomelet {

namespace {

// The window's host until the scripting sets itself, and again once it has gone.
WorkFormHost noHost;

} // namespace

TWorkForm::TWorkForm(VariableStore& variables, ImageCache& images)
    : QWidget(nullptr), variables_(variables), images_(images),
      positionRegistry_(&EmulatedRegistry::instance()), host_(&noHost),
      scroller_(new QScrollArea(this)) {
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->viewport()->setAutoFillBackground(true);
    // The window starts with a publication at once, so every member may dereference publication_
    // without a check.
    installPublication(std::make_unique<PlayingPublication>(images_, std::nullopt));
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { applicationStateChanged(state); });
}

TWorkForm::~TWorkForm() {
    // Removes the application-wide filter that createFromPublication installs.
    qApp->removeEventFilter(this);
}

void TWorkForm::installPublication(std::unique_ptr<PlayingPublication> publication) {
    // The scroll area deletes the pages it holds when it takes others; they are the
    // publication's to delete.
    scroller_->takeWidget();
    std::unique_ptr<PlayingPublication> ended = std::exchange(publication_, std::move(publication));
    ended.reset();
    PlayingPublication& installed = *publication_;
    scroller_->setWidget(&installed.pages());
    // The pages stay hidden until firstPaintStart shows them after settling.
    installed.pages().hide();
    installed.pages().setEnabled(inputEnabled());
    // The timers belong to the publication, so these connections end when it is replaced.
    connect(&installed.settlingTimer, &QTimer::timeout, this, [this] { firstPaintStart(); });
    connect(&installed.updateTimer, &QTimer::timeout, this, [this] { updateTimerTick(); });
    connect(&installed.autoReturnTimer, &QTimer::timeout, this, [this] { autoReturnDue(); });
}

void TWorkForm::createFromPublication(const PublicationModel& model, const StartOptions& start) {
    PlayingPublication& publication = *publication_;
    // The settings come first: the title, sizes, cache capacity and start page below all read
    // them.
    publication.takeSettings(model, start.runMode);
    setWindowTitle(QString::fromStdString(toUtf8(publication.settings.title)));
    setApplicationTitle(publication.settings.title);

    publication.createPages(model, variables_, static_cast<PageChangeHost&>(*this));
    createMenus(model, start.trayPublication);
    images_.SetCapacity(publication.settings.cacheSize);
    publication.pages().setCursor(QtCursors::instance().cursor(CursorSlot::Application));

    SizeWindow(publication.settings.screenWidth, publication.settings.screenHeight);
    if (publication.settings.minimumPublicationWidth > 0 ||
        publication.settings.minimumPublicationHeight > 0)
        setMinimumSize(std::max(0, publication.settings.minimumPublicationWidth),
                       std::max(0, publication.settings.minimumPublicationHeight));
    publication.createObjects(model, static_cast<ObjectEnvironment&>(*this));
    // The objects' start may have set variables the captions show.
    publication.menus->model().evaluateCaptions();
    // Built but not shown. present(), or a Show event, moves the publication on.
    publication.enter(PublicationPhase::Hidden);

    // A B switch on the command line turns on bypassPrintDialog whatever the publication set.
    if (switchValue(start.parameters, 'B')) publication.settings.bypassPrintDialog = true;
    TTLPageList& pages = publication.pages();
    // The start page comes from the run mode, the parameters and the directory's start page, with
    // names resolved through the page list and count-1 as the highest index.
    publication.startPage = chooseStartPage(
        publication.runMode, start.parameters,
        [&pages](std::string_view name) { return pages.indexOfName(name); },
        start.directoryStartPage, pages.count() - 1);
    pages.setPageIndex(publication.startPage);
    // From here on, every application event passes through eventFilter and filterInput.
    qApp->installEventFilter(this);
}

void TWorkForm::present() {
    // A tray publication without a start-up script starts with only its icon: its start
    // runs without the window, which the icon shows.
    const TTomeletTrayIcon* tray = trayIcon();
    if (tray && tray->hidesToTray() && publication_->settings.startupAction.empty() &&
        publication_->phase() == PublicationPhase::Hidden) {
        // The position is kept for when the icon shows the window. Settling starts without any
        // show, so the start page plays while only the icon is visible.
        publication_->shownPosition = pos();
        publication_->enter(PublicationPhase::Settling);
        publication_->settlingTimer.start();
        return;
    }
    if (publication_->style == WindowStyle::FullScreen)
        showFullScreen();
    else
        show();
    // A chained publication's window may be on the screen already: no new expose comes.
    if (windowHandle() && windowHandle()->isExposed()) firstPaintDue();
}

bool TWorkForm::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // New window flags give the window a new native window: the first paint is watched
        // on whichever it has.
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
        // Only the first Show of a publication runs beforeFirstShow. Later shows, after hiding,
        // find another phase.
        if (publication_->phase() == PublicationPhase::Hidden) {
            publication_->enter(PublicationPhase::Shown);
            beforeFirstShow();
        }
    }
    return QWidget::event(event);
}

bool TWorkForm::eventFilter(QObject* watched, QEvent* event) {
    // Only expose events of the window's own native window are used here. Returning false lets Qt
    // handle them as usual.
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        if (windowHandle()->isExposed()) firstPaintDue();
        return false;
    }
    return filterInput(watched, event);
}

void TWorkForm::beforeFirstShow() {
    PlayingPublication& publication = *publication_;
    publication.pages().hide();
    publication.shownPosition = pos();
    if (publication.style == WindowStyle::Shaped) applyShape();
    // In screen-saver mode with mouseExit set, hiddenPointer is created and lasts as long as the
    // publication.
    if (publication.runMode == RunMode::ScreenSaver && publication.settings.mouseExit)
        publication.hiddenPointer.emplace();
}

void TWorkForm::firstPaintDue() {
    const PublicationPhase phase = publication_->phase();
    // Exposes after settling has begun are ignored, so settling starts once per publication.
    if (phase != PublicationPhase::Hidden && phase != PublicationPhase::Shown) return;
    publication_->enter(PublicationPhase::Settling);
    // Its timeout comes outside the platform's expose callback.
    publication_->settlingTimer.start();
}

void TWorkForm::firstPaintStart() {
    // The window closed, or the publication began to, while it settled.
    if (publication_->phase() != PublicationPhase::Settling) return;
    PlayingPublication& publication = *publication_;
    publication.pages().show();
    publication.enter(PublicationPhase::Playing);
    // NOCTRLALTDEL and NOPRINTSCRN ask to take task switching and the Print Screen key from
    // the system; on a Linux desktop those belong to the window manager, so the player
    // leaves them alone.
    if (publication.settings.useUpdateTimer) {
        publication.previousTick = QTime::currentTime();
        publication.updateTimer.start();
    }
    if (publication.settings.autoReturn && !publication.settings.returnAction.empty()) {
        // Seconds to milliseconds, with a negative time taken as 0. Example: returnTime 30 gives
        // 30000.
        publication.autoReturnTimer.setInterval(std::max(0, publication.settings.returnTime) *
                                                1000);
        publication.autoReturnTimer.start();
    }
    tellPlugIns(TOMELET_MESSAGE_STARTED);
    publication.pageDisplay()->DisplayPage(publication.startPage);
    // Goes to the tray only if the start page's scripts left the publication playing.
    if (publication_->phase() == PublicationPhase::Playing) startInTray();
    // The start-up script may have closed the window or chained another publication.
    if (publication_->phase() == PublicationPhase::Playing) host_->started();
}

void TWorkForm::setHost(WorkFormHost* host) {
    host_ = host != nullptr ? host : &noHost;
}

void TWorkForm::createMenus(const PublicationModel& model, bool trayPublication) {
    PlayingPublication& publication = *publication_;
    publication.menus = std::make_unique<PublicationMenus>(model, variables_, images_, *this);
    MenuModel& menus = publication.menus->model();
    // Menu item scripts run through RunAction with flags 0 and the item's name as parameter.
    menus.setScriptRunner([this](std::string_view script, std::string_view name,
                                 std::uint8_t source) { RunAction(script, name, 0, source); });
    menus.prepare(publication.chained());
    if (QMenuBar* bar = publication.menus->menuBar()) bar->show();
    // Only a tray publication gets an icon, and it is active at once.
    if (!trayPublication) return;
    publication.trayIcon = std::make_unique<TTomeletTrayIcon>(*this, publication.menus->trayMenu(),
                                                              publication.settings.title);
    publication.trayIcon->setActive(true);
}

void TWorkForm::startInTray() {
    TTomeletTrayIcon* tray = trayIcon();
    if (!tray || !tray->hidesToTray() || !isVisible() || isMinimized()) return;
    // A StartInSystemTray of "FALSE" (any case) keeps the window shown. Any other value, empty
    // included, hides it.
    if (equalsIgnoreCase(variables_.LookupVariable("StartInSystemTray"), "FALSE")) return;
    tray->HideApplication();
}

void TWorkForm::RunAction(std::string_view script, std::string_view parameter, std::uint8_t flags,
                          std::uint8_t source) {
    // Nothing runs during shutdown or for an empty script. The object type is derived from the
    // source.
    if (shuttingDown() || script.empty()) return;
    host_->runScript(script, flags, source, objectTypeOfSource(source), parameter);
}

void TWorkForm::runObjectScript(std::string_view script, std::uint8_t flags, std::uint8_t source,
                                int objectType, std::string_view name) {
    if (shuttingDown() || script.empty()) return;
    host_->runScript(script, flags, source, objectType, name);
}

bool TWorkForm::hasSubroutine(std::string_view label) const {
    return FindLabel(ScriptLines(publication_->settings.subroutineAction), label).has_value();
}

void TWorkForm::runSubroutine(std::string_view label, std::uint8_t flags) {
    if (!shuttingDown()) host_->runSubroutine(label, flags);
}

void TWorkForm::runPageScript(std::string_view script, std::uint8_t source,
                              std::string_view parameter, bool navigationRefusedInRun) {
    // A run that must not change pages gets the RunRefusesPageChange flag.
    RunAction(script, parameter, navigationRefusedInRun ? RunRefusesPageChange : 0, source);
}

void TWorkForm::pageAboutToChange(int target) {
    tellPlugIns(TOMELET_MESSAGE_PAGE_CHANGING, target);
    if (PublicationObjects* objects = publication_->objects())
        objects->pageLeaving(publication_->pages().PageIndex());
}

void TWorkForm::pageDisplayed(int index) {
    if (PublicationObjects* objects = publication_->objects()) objects->pageShown(index);
    publication_->pages().update();
    // Showing a page counts as activity for the auto-return wait.
    restartAutoReturn();
    host_->pageShown(index);
}

void TWorkForm::postScript(std::string script, std::string name, std::uint8_t flags,
                           std::uint8_t source) {
    // The flag is taken now, because by the time the posted script runs, the browser's command has
    // ended.
    if (browserOriginatedCommandRunning()) flags |= RunFromWebBrowser;
    // The strings are moved into the task, so the caller's copies may go. RunAction checks
    // shuttingDown again when the task runs.
    postedWork_.post([this, script = std::move(script), name = std::move(name), flags, source] {
        RunAction(script, name, flags, source);
    });
}

void TWorkForm::postSubroutineCall(std::string label) {
    postedWork_.post([this, label = std::move(label)] {
        if (!shuttingDown()) host_->runSubroutine(label, 0);
    });
}

void TWorkForm::postPageChange(int target) {
    postedWork_.post([this, target] {
        if (!shuttingDown()) publication_->pageDisplay()->ChangePage(target, true);
    });
}

void TWorkForm::applicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    // Only a real change counts, after the first paint and before the close. A change before the
    // first paint is not recorded, so the next real change is compared with the old state.
    if (active == applicationActive_ || !publication_->painted() ||
        publication_->phase() == PublicationPhase::Closed)
        return;
    applicationActive_ = active;
    tellPlugIns(active ? TOMELET_MESSAGE_ACTIVATED : TOMELET_MESSAGE_DEACTIVATED);
    const PublicationSettings& settings = publication_->settings;
    const std::string& script = active ? settings.activateAction : settings.deactivateAction;
    if (!script.empty() && !shuttingDown())
        postScript(script, {}, 0, active ? ActionSource::Activate : ActionSource::Deactivate);
}

void TWorkForm::restartAutoReturn() {
    // Every script line comes here: noting the time costs a fraction of restarting the timer.
    if (publication_->autoReturnTimer.isActive())
        publication_->lastActivity = std::chrono::steady_clock::now();
}

void TWorkForm::autoReturnDue() {
    QTimer& timer = publication_->autoReturnTimer;
    const std::chrono::milliseconds wait(
        std::int64_t{std::max(0, publication_->settings.returnTime)} * 1000);
    const auto idle = std::chrono::steady_clock::now() - publication_->lastActivity;
    // Example: with a 60 s wait and activity 45 s into it, idle is 15 s, so the timer restarts for
    // the remaining 45 s.
    if (idle < wait) {
        // Something happened since the wait began: the wait runs on from then.
        timer.start(std::chrono::ceil<std::chrono::milliseconds>(wait - idle));
        return;
    }
    // Stopped while the return action runs so it cannot fire again during it. It then restarts for
    // a full wait unless the window is shutting down.
    timer.stop();
    // Held back while the input is locked (a script waits, a transfer runs).
    if (inputLocks_ == 0)
        RunAction(publication_->settings.returnAction, {}, 0, ActionSource::AutoReturn);
    if (!shuttingDown()) timer.start(wait);
}

void TWorkForm::tellPlugIns(std::int32_t code, std::int32_t value) {
    host_->plugInMessage(code, value);
}

void TWorkForm::notifyChanged(std::string_view name) {
    variables_.notifyVariableChanged(name, std::nullopt);
}

void TWorkForm::updateTimerTick() {
    const QTime now = QTime::currentTime();
    // Every tick tells the time variables' watchers that their values changed.
    for (const char* name : {"Time", "Time24", "Hour", "Minute", "Second"})
        notifyChanged(name);
    // An earlier time than the last tick's: the date changed at midnight.
    if (now < publication_->previousTick)
        for (const char* name :
             {"DateShort", "DateLong", "Month", "MonthNum", "Day", "DayNum", "Year"})
            notifyChanged(name);
    publication_->previousTick = now;
}

} // namespace tomelet
