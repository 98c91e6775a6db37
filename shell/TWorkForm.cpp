#include "commands/RegistryValueText.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "imaging/Region.h"
#include "objects/HotKeys.h"
#include "objects/PublicationObjects.h"
#include "package/ImageCache.h"
#include "pages/ActionSources.h"
#include "pages/RelativePage.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "platform/EmulatedRegistry.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtCursors.h"
#include "platform/qt/QtRegion.h"
#include "platform/qt/QtScreens.h"
#include "platform/qt/QtShortcuts.h"
#include "shell/CommandLine.h"
#include "shell/SavedWindowPosition.h"
#include "shell/TWorkForm.h"
#include "shell/WindowPlacement.h"
#include "windows/TPasswordEntryForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QThread>
#include <QWindow>
#include <charconv>
#include <cstdlib>
#include <ctime>

namespace tomelet {
namespace {

constexpr int firstPaintPauseMilliseconds = 150;
constexpr int updateTimerMilliseconds = 1000;

const char* shutdownSourceText(ShutdownSource source) {
    switch (source) {
    case ShutdownSource::tomelet:
        return "Tomelet";
    case ShutdownSource::closeButton:
        return "CloseButton";
    case ShutdownSource::windows:
        break;
    }
    return "Windows";
}

// [AppExitCode] as the process's exit code: 0 unless the whole text is an integer.
int exitCodeFrom(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

bool isEditField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           (qobject_cast<const QComboBox*>(widget) &&
            static_cast<const QComboBox*>(widget)->isEditable());
}

// The opaque pixels of a picture with an alpha channel: those whose alpha is not zero.
std::optional<Region> regionFromAlpha(const Bitmap& bitmap) {
    std::vector<Rectangle> runs;
    for (int y = 0; y < bitmap.height(); ++y) {
        int x = 0;
        while (x < bitmap.width()) {
            while (x < bitmap.width() && bitmap.pixel(x, y)[3] == 0)
                ++x;
            const int start = x;
            while (x < bitmap.width() && bitmap.pixel(x, y)[3] != 0)
                ++x;
            if (x > start) runs.push_back({start, y, x, y + 1});
        }
    }
    if (runs.empty()) return std::nullopt;
    return Region(runs);
}

} // namespace

TWorkForm::TWorkForm(VariableStore& variables, ImageCache& images)
    : QWidget(nullptr), variables_(variables), images_(images),
      positionRegistry_(&EmulatedRegistry::instance()), scroller_(new QScrollArea(this)),
      pages_(new TTLPageList(nullptr, images)) {
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidget(pages_);
    scroller_->viewport()->setAutoFillBackground(true);
    pages_->hide();

    updateTimer_.setInterval(updateTimerMilliseconds);
    connect(&updateTimer_, &QTimer::timeout, this, [this] { updateTimerTick(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { applicationStateChanged(state); });
    connect(&autoReturnTimer_, &QTimer::timeout, this, [this] {
        autoReturnTimer_.stop();
        // Held back while the input is locked (a script waits, a transfer runs).
        if (inputLocks_ == 0) RunAction(settings_.returnAction, {}, 0, ActionSource::autoReturn);
        if (!shuttingDown_) autoReturnTimer_.start();
    });
}

TWorkForm::~TWorkForm() {
    qApp->removeEventFilter(this);
}

void TWorkForm::createFromPublication(const PublicationModel& model, const StartOptions& start) {
    settings_ = model.settings;
    localisedTexts_ = model.localisedTexts;
    runMode_ = start.runMode;
    if (runMode_ == RunMode::screenSaver) {
        settings_.windowStyle = 1;
        settings_.windowOrder = 1;
        settings_.noCtrlAltDel = true;
    } else if (runMode_ == RunMode::configure || runMode_ == RunMode::configureOwned) {
        settings_.windowStyle = 0;
        settings_.windowProperties = 13;
    }
    style_ = windowStyleFrom(settings_.windowStyle);
    setWindowTitle(QString::fromStdString(toUtf8(settings_.title)));
    QGuiApplication::setApplicationDisplayName(windowTitle());

    if (!model.pages.empty()) pages_->masterBackground().applyDefinition(model.pages[0].background);
    for (std::size_t index = 1; index < model.pages.size(); ++index)
        pages_->insertPage(model.pages[index].name, int(index))
            .background()
            .applyDefinition(model.pages[index].background);
    pageDisplay_ =
        std::make_unique<PageDisplay>(*pages_, variables_, static_cast<PageChangeHost&>(*this),
                                      settings_.pageChangeAction, settings_.startupAction);
    images_.SetCapacity(settings_.cacheSize);
    pages_->setCursor(QtCursors::instance().cursor(CursorSlot::application));

    SizeWindow(settings_.screenWidth, settings_.screenHeight);
    if (settings_.minimumPublicationWidth > 0 || settings_.minimumPublicationHeight > 0)
        setMinimumSize(std::max(0, settings_.minimumPublicationWidth),
                       std::max(0, settings_.minimumPublicationHeight));
    chainedStart_ = chaining_;
    objects_ =
        std::make_unique<PublicationObjects>(*pages_, static_cast<ObjectEnvironment&>(*this));
    objects_->create(model);
    created_ = true;

    if (switchValue(start.parameters, 'B')) settings_.bypassPrintDialog = true;
    startPage_ = chooseStartPage(
        runMode_, start.parameters,
        [this](std::string_view name) { return pages_->indexOfName(name); },
        start.directoryStartPage, pages_->count() - 1);
    pages_->setPageIndex(startPage_);
    qApp->installEventFilter(this);
}

void TWorkForm::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window;
    if (style_ != WindowStyle::normal) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint;
        if (frame_.titleBar) flags |= Qt::WindowTitleHint;
        if (frame_.systemMenu) {
            flags |= Qt::WindowSystemMenuHint;
            if (!frame_.closeDisabled) flags |= Qt::WindowCloseButtonHint;
            if (frame_.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
            if (frame_.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (settings_.windowOrder == 1) flags |= Qt::WindowStaysOnTopHint;
    if (settings_.windowOrder == 2) flags |= Qt::WindowStaysOnBottomHint;
    setWindowFlags(flags);
}

void TWorkForm::SizeWindow(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    pageArea_ = QRect(0, 0, width, height);
    frame_ = windowFrameFor(style_, settings_.windowProperties);
    applyWindowFlags();
    const MonitorAreas areas = monitorAreasOf(*this);

    QPalette colours = scroller_->viewport()->palette();
    const bool coversMonitor = style_ == WindowStyle::fullScreen || style_ == WindowStyle::workArea;
    colours.setColor(QPalette::Window, coversMonitor
                                           ? toQColor(settings_.backgroundColour)
                                           : QApplication::palette().color(QPalette::Button));
    scroller_->viewport()->setPalette(colours);

    const bool fillsClient = settings_.screenAutoSize && style_ != WindowStyle::shaped;
    scroller_->setWidgetResizable(fillsClient);
    const Qt::ScrollBarPolicy scrollBars = fillsClient || style_ == WindowStyle::shaped
                                               ? Qt::ScrollBarAlwaysOff
                                               : Qt::ScrollBarAsNeeded;
    scroller_->setHorizontalScrollBarPolicy(scrollBars);
    scroller_->setVerticalScrollBarPolicy(scrollBars);
    if (!fillsClient) pages_->setFixedSize(width, height);

    if (coversMonitor) {
        scroller_->setAlignment(Qt::AlignCenter);
        const QRect target = style_ == WindowStyle::fullScreen ? areas.full : areas.work;
        setGeometry(target);
        if (fillsClient) pageArea_ = QRect(QPoint(0, 0), target.size());
    } else {
        scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QSize client(std::min(width, areas.work.width()),
                           std::min(height, areas.work.height()));
        resize(client);
        if (style_ == WindowStyle::normal && !frame_.sizeable) setFixedSize(client);
        if (!placedByChaining_) {
            const WindowPoint place =
                placeWindow(settings_.windowPosition, areas.work.width(), areas.work.height(),
                            client.width(), client.height());
            move(place.x, place.y);
            RestoreWindowPosition();
        }
    }
    scroller_->setGeometry(rect());
    pages_->setPageArea(pageArea_);
}

void TWorkForm::RestoreWindowPosition() {
    const std::optional<WindowPositionValue> address =
        windowPositionValue(settings_.windowRegistryKey);
    if (!address) return;
    const RegistryOutcome read =
        positionRegistry_->read(address->root, address->keyPath, address->valueName);
    if (read.status != RegistryStatus::Done || !read.value) return;
    const SavedWindowPosition saved = readWindowPosition(registryValueText(*read.value));
    if (frame_.sizeable && saved.width && saved.height) resize(*saved.width, *saved.height);
    const QRect desktop = monitorAreasOf(*this).desktop;
    move(keptOnDesktop(saved.left.value_or(x()), desktop.width(), frameGeometry().width()),
         keptOnDesktop(saved.top.value_or(y()), desktop.height(), frameGeometry().height()));
    if (saved.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    if (style_ == WindowStyle::normal && frame_.sizeable) {
        pageArea_ = rect();
        pages_->setPageArea(pageArea_);
    }
}

void TWorkForm::SaveWindowPosition() {
    const std::optional<WindowPositionValue> address =
        windowPositionValue(settings_.windowRegistryKey);
    if (!address) return;
    const QRect restored = isMaximized() ? normalGeometry() : QRect(pos(), size());
    const std::string text = windowPositionText(restored.x(), restored.y(), restored.width(),
                                                restored.height(), isMaximized());
    // A value that exists keeps its type; the store's failures are not the user's concern.
    const RegistryOutcome before =
        positionRegistry_->read(address->root, address->keyPath, address->valueName);
    if (before.status == RegistryStatus::StoreFailure) return;
    positionRegistry_->write(address->root, address->keyPath, address->valueName,
                             registryValueToWrite(text, before.value));
}

void TWorkForm::runResizedActionIfClientChanged(const QSize& before) {
    if (size() != before) RunAction(settings_.resizedAction, {}, 0, ActionSource::resized);
}

void TWorkForm::setClientSize(int width, int height) {
    const QSize before = size();
    const QSize wanted(std::max(0, width), std::max(0, height));
    if (minimumSize() == maximumSize()) setFixedSize(wanted);
    resize(wanted);
    runResizedActionIfClientChanged(before);
}

void TWorkForm::setPageAreaSize(int width, int height) {
    const QSize before = size();
    pageArea_ = QRect(0, 0, std::max(0, width), std::max(0, height));
    if (!scroller_->widgetResizable()) pages_->setFixedSize(pageArea_.size());
    pages_->setPageArea(pageArea_);
    if (style_ == WindowStyle::normal || style_ == WindowStyle::shaped) {
        if (minimumSize() == maximumSize()) setFixedSize(pageArea_.size());
        resize(pageArea_.size());
    }
    runResizedActionIfClientChanged(before);
}

void TWorkForm::setWindowOrder(int order) {
    if (order == settings_.windowOrder) return;
    settings_.windowOrder = order;
    const bool visible = isVisible();
    // New window flags hide a shown window until it is shown again.
    applyWindowFlags();
    if (visible) show();
}

void TWorkForm::present() {
    if (style_ == WindowStyle::fullScreen)
        showFullScreen();
    else
        show();
    // A chained publication's window may be on the screen already: no new expose comes.
    if (windowHandle() && windowHandle()->isExposed()) firstPaintDue();
}

void TWorkForm::firstPaintDue() {
    if (!firstPaintPending_) return;
    firstPaintPending_ = false;
    // Outside the platform's expose callback.
    QTimer::singleShot(0, this, [this] { firstPaintStart(); });
}

void TWorkForm::beforeFirstShow() {
    pages_->hide();
    rememberedPosition_ = pos();
    if (style_ == WindowStyle::shaped) applyShape();
    if (runMode_ == RunMode::screenSaver && settings_.mouseExit)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

void TWorkForm::applyShape() {
    const std::optional<CachedImage> shape = images_.GetImage(
        settings_.shapeFile, nullptr, false, settings_.shapeTransparentColour, -1, -1);
    if (!shape) return;
    const Bitmap& image = *shape->image;
    const std::optional<Region> region =
        image.hasAlpha() ? regionFromAlpha(image)
                         : (shape->region ? std::optional<Region>(*shape->region) : std::nullopt);
    if (!region) return;
    setFixedSize(image.width(), image.height());
    setMask(toQRegion(*region));
}

void TWorkForm::firstPaintStart() {
    if (closed_) return;
    // The window settles before the first page shows, except when it already shows one.
    QElapsedTimer pause;
    pause.start();
    while (!chaining_ && pause.elapsed() < firstPaintPauseMilliseconds && !closed_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    if (closed_) return;
    chaining_ = false;
    placedByChaining_ = false;
    pages_->show();
    loading_ = false;
    // NOCTRLALTDEL and NOPRINTSCRN ask to take task switching and the Print Screen key from
    // the system; on a Linux desktop those belong to the window manager, so the player
    // leaves them alone.
    std::srand(unsigned(std::time(nullptr)));
    if (settings_.useUpdateTimer) {
        previousTick_ = QTime::currentTime();
        updateTimer_.start();
    }
    if (settings_.autoReturn && !settings_.returnAction.empty()) {
        autoReturnTimer_.setInterval(std::max(0, settings_.returnTime) * 1000);
        autoReturnTimer_.start();
    }
    pageDisplay_->DisplayPage(startPage_);
    if (onStarted && !closed_ && !chaining_) onStarted();
}

void TWorkForm::RunAction(std::string_view script, std::string_view parameter, std::uint8_t flags,
                          std::uint8_t source) {
    if (shuttingDown_ || script.empty() || !scriptRunner_) return;
    scriptRunner_(script, flags, source, objectTypeForSource(source), parameter);
}

void TWorkForm::runObjectScript(std::string_view script, std::uint8_t flags, std::uint8_t source,
                                ObjectType type, std::string_view name) {
    if (shuttingDown_ || script.empty() || !scriptRunner_) return;
    scriptRunner_(script, flags, source, static_cast<int>(type), name);
}

void TWorkForm::runPageScript(std::string_view script, std::uint8_t source,
                              std::string_view parameter, bool navigationRefusedInRun) {
    RunAction(script, parameter, navigationRefusedInRun ? RunRefusesPageChange : 0, source);
}

void TWorkForm::pageAboutToChange(int) {
    if (objects_) objects_->pageLeaving(pages_->PageIndex());
}

void TWorkForm::pageDisplayed(int index) {
    if (objects_) objects_->pageShown(index);
    pages_->update();
    restartAutoReturn();
}

void TWorkForm::restartAutoReturn() {
    if (autoReturnTimer_.isActive()) autoReturnTimer_.start();
}

void TWorkForm::notifyChanged(std::string_view name) {
    variables_.notifyVariableChanged(name, std::nullopt);
}

void TWorkForm::updateTimerTick() {
    const QTime now = QTime::currentTime();
    for (const char* name : {"Time", "Time24", "Hour", "Minute", "Second"})
        notifyChanged(name);
    // An earlier time than the last tick's: the date changed at midnight.
    if (now < previousTick_)
        for (const char* name :
             {"DateShort", "DateLong", "Month", "MonthNum", "Day", "DayNum", "Year"})
            notifyChanged(name);
    previousTick_ = now;
}

bool TWorkForm::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // New window flags give the window a new native window: the first paint is watched
        // on whichever it has.
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
        if (!shown_) {
            shown_ = true;
            beforeFirstShow();
        }
    }
    return QWidget::event(event);
}

bool TWorkForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        if (windowHandle()->isExposed()) firstPaintDue();
        return false;
    }
    if (mouseExitCloses(*event)) return true;
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    if (!input) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    if (type == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event))) return true;
    restartAutoReturn();
    return false;
}

bool TWorkForm::mouseExitCloses(const QEvent& event) {
    if (runMode_ != RunMode::screenSaver || !settings_.mouseExit || closed_ || shuttingDown_)
        return false;
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<const QMouseEvent&>(event).globalPosition().toPoint();
        if (!mouseExitBox_) {
            mouseExitBox_ = QRect(at - QPoint(1, 1), QSize(3, 3));
            return false;
        }
        if (mouseExitBox_->contains(at)) return false;
        break;
    }
    default:
        return false;
    }
    // Outside the event's delivery: closing runs the shut-down script.
    QTimer::singleShot(0, this, [this] { requestClose(ShutdownSource::windows); });
    return true;
}

bool TWorkForm::handleKey(QKeyEvent& key) {
    if (!isEnabled()) return true;
    if (loading_ && !created_) return false;
    const int current = pages_->PageIndex();
    const int lastPage = pages_->count() - 1;
    switch (key.key()) {
    case Qt::Key_F1:
        if (settings_.helpFile.empty() || !onHelpKey) return false;
        onHelpKey();
        return true;
    case Qt::Key_Escape:
        if (settings_.allowEscape || isScreenSaverMode(runMode_)) {
            requestClose(ShutdownSource::windows);
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!settings_.allowPageUpDown) return false;
        const bool homeOrEnd = key.key() == Qt::Key_Home || key.key() == Qt::Key_End;
        if (homeOrEnd && isEditField(QApplication::focusWidget())) return false;
        const RelativePage which = key.key() == Qt::Key_PageUp     ? RelativePage::previous
                                   : key.key() == Qt::Key_PageDown ? RelativePage::next
                                   : key.key() == Qt::Key_Home     ? RelativePage::first
                                                                   : RelativePage::last;
        if (const std::optional<int> target = relativePageTarget(which, current, lastPage))
            postPageChange(*target);
        return true;
    }
    default: {
        // Enter types a line break in a multi-line field; it is no hot key there.
        constexpr int enterShortcut = 13;
        const int shortcut = shortcutOf(key);
        const QWidget* focused = QApplication::focusWidget();
        if (shortcut == enterShortcut && (qobject_cast<const QTextEdit*>(focused) ||
                                          qobject_cast<const QPlainTextEdit*>(focused)))
            return false;
        return objects_ && offerHotKey(*pages_, shortcut);
    }
    }
}

void TWorkForm::SetInputEnabled(bool enabled) {
    if (enabled) {
        if (inputLocks_ == 0 || --inputLocks_ > 0) return;
    } else if (inputLocks_++ > 0) {
        return;
    }
    pages_->setEnabled(enabled);
    for (QWidget* form : QApplication::topLevelWidgets())
        if (form != this) form->setEnabled(enabled);
}

void TWorkForm::postScript(std::string script, std::string name, std::uint8_t flags,
                           std::uint8_t source) {
    QTimer::singleShot(0, this,
                       [this, script = std::move(script), name = std::move(name), flags, source] {
                           if (!closed_) RunAction(script, name, flags, source);
                       });
}

void TWorkForm::postSubroutineCall(std::string label) {
    QTimer::singleShot(0, this, [this, label = std::move(label)] {
        if (!shuttingDown_ && !closed_ && subroutineRunner_) subroutineRunner_(label);
    });
}

void TWorkForm::bringToFront() {
    if (isMinimized())
        showNormal();
    else {
        raise();
        activateWindow();
    }
}

void TWorkForm::applicationStateChanged(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active == active_ || firstPaintPending_ || closed_) return;
    active_ = active;
    const std::string& script = active ? settings_.activateAction : settings_.deactivateAction;
    if (!script.empty() && !shuttingDown_)
        postScript(script, {}, 0, active ? ActionSource::activate : ActionSource::deactivate);
}

void TWorkForm::postPageChange(int target) {
    QTimer::singleShot(0, this, [this, target] {
        if (!shuttingDown_ && !closed_) pageDisplay_->ChangePage(target, true);
    });
}

void TWorkForm::requestClose(ShutdownSource source) {
    shutdownSource_ = source;
    close();
}

void TWorkForm::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (event->spontaneous()) {
        if (frame_.closeDisabled) {
            event->ignore();
            return;
        }
        shutdownSource_ = ShutdownSource::closeButton;
    }
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    closeSteps();
    event->accept();
    destroySteps();
}

bool TWorkForm::closeQuery() {
    if (!settings_.exitPassword.empty() && !shuttingDown_ &&
        ShowPasswordDialog(dialogPublication(), settings_.exitPassword) !=
            PasswordResult::accepted) {
        shutdownSource_ = ShutdownSource::windows;
        return false;
    }
    bool proceed = true;
    if (!settings_.shutdownAction.empty() && !shuttingDown_) {
        variables_.SetVariable("ShutdownStatus", "TRUE");
        variables_.SetVariable("ShutdownSource", shutdownSourceText(shutdownSource_));
        RunAction(settings_.shutdownAction, {}, 0, ActionSource::shutdown);
        proceed = equalsIgnoreCase(variables_.LookupVariable("ShutdownStatus"), "TRUE");
        variables_.SetVariable("ShutdownStatus", "");
        variables_.SetVariable("ShutdownSource", "");
    }
    shutdownSource_ = ShutdownSource::windows;
    return proceed;
}

void TWorkForm::closeSteps() {
    SaveWindowPosition();
    if (const TTLPage* current = pages_->page(pages_->PageIndex()))
        RunAction(current->background().ExitAction(), current->name(), RunRefusesPageChange,
                  ActionSource::pageExit);
    if (objects_) objects_->closing();
    shuttingDown_ = true;
    loading_ = true;
    updateTimer_.stop();
    autoReturnTimer_.stop();
    if (pageDisplay_) pageDisplay_->slideShow().Stop();
    qApp->removeEventFilter(this);
    if (runMode_ == RunMode::screenSaver && settings_.mouseExit && shown_)
        QGuiApplication::restoreOverrideCursor();
}

bool TWorkForm::beginChaining() {
    if (!closeQuery()) return false;
    chaining_ = true;
    closeSteps();
    return true;
}

void TWorkForm::closeForChaining(bool clearVariables) {
    const bool coveredMonitor = style_ == WindowStyle::fullScreen;
    if (!coveredMonitor) pages_->hide();
    pageDisplay_.reset();
    objects_.reset();
    pages_->deleteAllPages();
    if (clearVariables) variables_.ClearVariables({});
    images_.Clear();
    clearMask();
    placedByChaining_ = !coveredMonitor;
    created_ = false;
    loading_ = true;
    shuttingDown_ = false;
    shown_ = false;
    firstPaintPending_ = true;
    dragMoveArmed_ = false;
    mouseExitBox_.reset();
}

void TWorkForm::destroySteps() {
    closed_ = true;
    exitCode_ = exitCodeFrom(variables_.LookupVariable("AppExitCode"));
    variables_.ClearVariables({});
    images_.Clear();
    if (onClosed) onClosed();
}

void TWorkForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroller_->setGeometry(rect());
    if (style_ == WindowStyle::normal && settings_.screenAutoSize) {
        pageArea_ = rect();
        pages_->setPageArea(pageArea_);
    }
    if (!created_) return;
    for (const char* name :
         {"WindowWidth", "WindowHeight", "ClientWidth", "ClientHeight", "WindowState"})
        notifyChanged(name);
}

void TWorkForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!created_ || !isVisible()) return;
    // An immovable window stays where it was shown, whoever moves it.
    if (!frame_.movable && !isMinimized() && !isMaximized() && pos() != rememberedPosition_) {
        move(rememberedPosition_);
        return;
    }
    notifyChanged("WindowLeft");
    notifyChanged("WindowTop");
}

void TWorkForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && style_ == WindowStyle::normal &&
        isMaximized())
        RunAction(settings_.resizedAction, {}, 0, ActionSource::resized);
}

void TWorkForm::mousePressEvent(QMouseEvent* event) {
    dragMoveArmed_ = event->button() == Qt::LeftButton && frame_.dragMoves;
    QWidget::mousePressEvent(event);
}

void TWorkForm::mouseMoveEvent(QMouseEvent* event) {
    if (dragMoveArmed_) {
        dragMoveArmed_ = false;
        if (QWindow* window = windowHandle()) window->startSystemMove();
    }
    QWidget::mouseMoveEvent(event);
}

void TWorkForm::mouseReleaseEvent(QMouseEvent* event) {
    dragMoveArmed_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace tomelet
