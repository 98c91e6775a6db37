/*
 * Shows a Flash movie in a web view running Ruffle. createPlayer serves Ruffle's folder and the
 * host page and navigates to it. loadFinished then marks the page ready and queues the movie.
 * loadMovie serves the movie's bytes under a fresh address and sends it to the page, which reports
 * "loaded" and FSCommands back through externalCall. A timer polls every 100 ms for the movie's
 * end, to loop or run DoneAction. Flags for open, loaded, host-ready, paused, looping and
 * reloading tie these steps together, and destroyPlayer clears them.
 */
#include "objects/media/TTomeletFlash.h"

#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/browser/WebEngineLoader.h"
#include "objects/core/ObjectFileName.h"
#include "objects/core/PlayerText.h"
#include "objects/core/PublicationFile.h"
#include "objects/media/FlashHostPage.h"
#include "package/Package.h"
#include "pages/ColourNames.h"
#include "platform/CodePage.h"
#include "platform/ProgramModules.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QResizeEvent>
#include <utility>

namespace tomelet {
namespace {

constexpr int WatchMilliseconds = 100;
constexpr char PlaceholderText[] = "Requires Flash Player";

// Where Ruffle's files are, found as the player's modules are.
QString ruffleFolder() {
    // An empty result means ruffle.js was not found. missingFlashPlayer and createPlayer both test
    // for that.
    const std::filesystem::path script = findProgramModule("ruffle/ruffle.js");
    if (!QFile::exists(QString::fromStdString(script.string()))) return {};
    return QString::fromStdString(script.parent_path().string());
}

// The page address the player's page is served under.
QString playerAddress(const QString& shortName) {
    // For example, "x.swf" becomes the player scheme followed by "://player/x.swf"; the host page
    // and every movie are served under this one prefix.
    return QString::fromLatin1(PlayerFileScheme) + QStringLiteral("://player/") + shortName;
}

QUrl hostAddress() {
    return QUrl(playerAddress(QString::fromLatin1(FlashHostPageName)));
}

} // namespace

TTomeletFlash::TTomeletFlash(QWidget* parent, ObjectEnvironment& environment)
    : PageLivedPlayer(parent, ObjectType::Flash, environment, MadeWhen::PageEntered) {
    endWatcher_.setInterval(WatchMilliseconds);
    QObject::connect(&endWatcher_, &QTimer::timeout, [this] { watchEnd(); });
}

TTomeletFlash::~TTomeletFlash() = default;

void TTomeletFlash::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::FileName:
        fileName_ = value;
        return;
    case PublicationKey::ImageStyle:
        scaleMode_ = readIntegerValue(value).value_or(0);
        return;
    case PublicationKey::UseBackgroundColour:
        useBackgroundColour_ = readBooleanValue(value);
        return;
    case PublicationKey::ContextMenu:
        allowContextMenu_ = readBooleanValue(value);
        return;
    case PublicationKey::EnhancedSecurity:
        // EnhancedSecurity on turns script access off, and movieCommand then ignores every command
        // the movie sends.
        allowScriptAccess_ = !readBooleanValue(value);
        return;
    case PublicationKey::AutoStart:
        autoStart_ = readBooleanValue(value);
        return;
    case PublicationKey::LoopPlayback:
        loop_ = readBooleanValue(value);
        return;
    case PublicationKey::AutoRewind:
        autoRewind_ = readBooleanValue(value);
        return;
    case PublicationKey::NavigationCompleteAction:
        loadedAction_ = value;
        return;
    case PublicationKey::DoneAction:
        doneAction_ = value;
        return;
    case PublicationKey::CancelAction:
        cancelAction_ = value;
        return;
    default:
        PageLivedPlayer::applyClassKey(key, value);
    }
}

std::string TTomeletFlash::missingFlashPlayer() {
    // An empty string means the player is present.
    if (!ruffleFolder().isEmpty()) return {};
    return "Flash movies cannot be played: the Flash player (Ruffle) is not installed.";
}

// ---- the player's life with its page ----

void TTomeletFlash::createPlayer() {
    // A player that could not start once is not tried again.
    if (!playerError().empty()) return;
    const QString folder = ruffleFolder();
    if (folder.isEmpty()) {
        setPlayerError(missingFlashPlayer());
        update();
        return;
    }
    std::string engineError;
    WebEngine* engine = loadWebEngine(
        environment().package(), environment().variables().LookupVariable("PubTitle"), engineError);
    if (!engine) {
        setPlayerError(engineError);
        update();
        return;
    }
    // The folder and the host page must be served before navigate asks for the host address.
    servePlayerFolder(folder);
    servePlayerFile(QString::fromLatin1(FlashHostPageName), flashHostPage());
    view_.reset(engine->createView(this, *this));
    view_->setScrollBarsShown(false);
    view_->setContextMenuAllowed(allowContextMenu_);
    view_->setSilent(true);
    const int border = look().borderWidth();
    // The view is inset by the border width so the object's frame stays visible; resizeEvent
    // repeats this.
    view_->widget()->setGeometry(rect().adjusted(border, border, -border, -border));
    view_->widget()->show();
    // This stays false until loadFinished sees the host page itself load. Until then,
    // sendMovieToPlayer and callPlayer do nothing.
    hostReady_ = false;
    view_->navigate(hostAddress());
}

void TTomeletFlash::pageShown() {
    // This loads only when no movie is open yet, so showing the page again does not restart a
    // movie.
    if (view_ && !open_) loadMovie();
}

void TTomeletFlash::destroyPlayer() {
    endWatcher_.stop();
    view_.reset();
    open_ = false;
    movieLoaded_ = false;
    hostReady_ = false;
    paused_ = false;
}

void TTomeletFlash::resizeEvent(QResizeEvent* event) {
    PageLivedPlayer::resizeEvent(event);
    const int border = look().borderWidth();
    if (view_) view_->widget()->setGeometry(rect().adjusted(border, border, -border, -border));
}

void TTomeletFlash::paintContent(QPainter& painter) {
    // The placeholder text is drawn only when the player failed to start; otherwise the view
    // covers the content.
    if (playerError().empty()) return;
    painter.setPen(fontColour());
    painter.setFont(qFont());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromLatin1(PlaceholderText));
}

// ---- the movie ----

bool TTomeletFlash::setScriptFileName(const std::string& fileName) {
    fileName_ = fileName;
    // When the player is not showing, the name is only stored for a later load.
    if (playerShowing()) loadMovie();
    return true;
}

void TTomeletFlash::refreshByScript() {
    if (!pageActive()) return;
    destroyPlayer();
    createPlayer();
    // When the host page is not ready yet, loadMovie only serves the movie; loadFinished sends it
    // afterwards.
    if (view_) loadMovie();
}

void TTomeletFlash::loadMovie() {
    if (!view_) return;
    // A playing movie is paused before it is replaced.
    if (playing()) callPlayer(QStringLiteral("pause"));
    endWatcher_.stop();
    paused_ = false;
    open_ = false;
    movieLoaded_ = false;
    movieUrl_.clear();
    VariableStore& variables = environment().variables();
    const std::string name = resolveObjectFileName(variables, fileName_);
    // An empty resolved name leaves no movie open and sets no error.
    if (name.empty()) return;
    const std::optional<std::string> bytes = readPublicationFile(environment().package(), name);
    if (!bytes) {
        // A missing file sets the last error and leaves open_ false.
        variables.SetLastError(GetMessageText(MessageId::FileNotFound));
        return;
    }
    // Each load gets an address of its own, so that the engine never shows an older movie
    // from its cache; the object's handle keeps objects apart.
    const QString shortName =
        QStringLiteral("tomelet-flash-%1-%2.swf").arg(TTomeletObj::handle()).arg(++loads_);
    servePlayerFile(shortName, QByteArray::fromStdString(*bytes));
    movieUrl_ = playerAddress(shortName);
    open_ = true;
    // Each load takes looping from the class setting again, replacing whatever an earlier play
    // command chose.
    loopNow_ = loop_;
    reloading_ = false;
    sendMovieToPlayer(autoStart_);
    // Without autostart, the watcher starts only when play is called.
    if (autoStart_) endWatcher_.start();
}

void TTomeletFlash::sendMovieToPlayer(bool autoStart) {
    // With no ready page this returns quietly; loadFinished sends the movie once the page is
    // ready.
    if (!view_ || !hostReady_ || movieUrl_.isEmpty()) return;
    FlashMovieSettings settings;
    settings.url = movieUrl_;
    settings.autoStart = autoStart;
    settings.contextMenu = allowContextMenu_;
    settings.scaleMode = scaleMode_;
    if (useBackgroundColour_)
        settings.backgroundColour = QColor::fromRgb(rgbColour(look().fillColour) & 0xFF,
                                                    (rgbColour(look().fillColour) >> 8) & 0xFF,
                                                    (rgbColour(look().fillColour) >> 16) & 0xFF)
                                        .name();
    const WebScriptResult result = view_->runScript(flashLoadScript(settings));
    if (!result.succeeded) environment().variables().SetLastError(fromQString(result.error));
}

void TTomeletFlash::loadFinished(bool succeeded) {
    // Only a successful load of the host page itself counts.
    if (!view_ || !succeeded || view_->url() != hostAddress()) return;
    hostReady_ = true;
    // The engine answers no call into the page while it is still telling of the load.
    QMetaObject::invokeMethod(
        this, [this] { sendMovieToPlayer(autoStart_); }, Qt::QueuedConnection);
}

bool TTomeletFlash::acceptNavigation(const QUrl& url, bool mainFrame) {
    // The player's page is the only one the view shows; a movie's links go nowhere.
    return !mainFrame || url == hostAddress();
}

bool TTomeletFlash::callPlayer(const QString& function) {
    if (!view_ || !hostReady_) return false;
    const WebScriptResult result =
        view_->runScript(QStringLiteral("window.tomeletFlash.") + function + QStringLiteral("()"));
    // Only the text "true" counts. The page's play and pause return true when a player element
    // exists; playing returns true when that player reports it is playing.
    return result.succeeded && result.value == QLatin1String("true");
}

// ---- playing ----

bool TTomeletFlash::playing() {
    // The page is not asked until the movie has reported itself loaded.
    return open_ && movieLoaded_ && callPlayer(QStringLiteral("playing"));
}

void TTomeletFlash::play(bool loop) {
    if (!open_ || !view_) return;
    // The argument replaces the looping chosen at load.
    loopNow_ = loop;
    paused_ = false;
    callPlayer(QStringLiteral("play"));
    endWatcher_.start();
}

void TTomeletFlash::pauseOrContinue() {
    if (!open_ || !view_) return;
    // A movie stopped by stop is not resumed here, because only a pause made by this method sets
    // paused_.
    if (playing()) {
        endWatcher_.stop();
        callPlayer(QStringLiteral("pause"));
        paused_ = true;
    } else if (paused_) {
        paused_ = false;
        callPlayer(QStringLiteral("play"));
        endWatcher_.start();
    }
}

void TTomeletFlash::stop() {
    if (!view_) return;
    endWatcher_.stop();
    loopNow_ = false;
    paused_ = false;
    // The cancel action runs only when a movie was actually playing.
    const bool wasPlaying = playing();
    if (wasPlaying) callPlayer(QStringLiteral("pause"));
    if (wasPlaying) RunObjectAction(cancelAction_, FlashSource::Cancelled, 0);
}

void TTomeletFlash::rewind() {
    if (!open_ || !view_ || !movieLoaded_) return;
    endWatcher_.stop();
    paused_ = false;
    // movieLoaded_ is cleared so that watchEnd waits for the fresh "loaded" report. reloading_
    // makes externalCall skip the loaded action once.
    movieLoaded_ = false;
    reloading_ = true;
    // A movie Ruffle loads without playing shows its play button and never enters its first
    // frame: the movie starts again from there.
    sendMovieToPlayer(true);
    endWatcher_.start();
}

// The player reports a stopped movie only once it has it; a movie still on its way is not over.
void TTomeletFlash::watchEnd() {
    // Polled by endWatcher_. It does nothing until the movie has loaded and while it still plays,
    // so the first stopped check counts as the end.
    if (!movieLoaded_ || playing()) return;
    endWatcher_.stop();
    if (loopNow_) {
        // play(true) restarts the watcher, so looping goes on until stop or a new load.
        play(true);
        return;
    }
    RunObjectAction(doneAction_, ObjectSource::PlaybackDone, 0);
}

// ---- what the movie tells ----

QString TTomeletFlash::externalCall(const QString& method, const QString& first,
                                    const QString& second, ExternalCallError& error) {
    // The page names its reports "fsCommand" and "loaded". Any other name returns an error text
    // for the caller.
    if (method == QLatin1String("fsCommand")) {
        movieCommand(fromQString(first), fromQString(second));
        return {};
    }
    if (method == QLatin1String("loaded")) {
        movieLoaded_ = true;
        // std::exchange clears reloading_ in the same step, so only the first report after a
        // rewind is skipped. Suppressed object events also skip the loaded action.
        if (!std::exchange(reloading_, false) && !environment().objectEventsSuppressed())
            RunObjectAction(loadedAction_, FlashSource::Loaded, 0);
        return {};
    }
    error.text = QStringLiteral("A Flash movie has no method ") + method + QLatin1Char('.');
    return {};
}

void TTomeletFlash::movieCommand(const std::string& command, const std::string& arguments) {
    // A command named "tomelet", in any case, runs its arguments as an action. For any other
    // command on an object named Flash1, Flash1.fsCommand and Flash1.fsArgs are set, and
    // Flash1_FSCommand runs if that subroutine exists.
    if (!allowScriptAccess_) return;
    if (equalsIgnoreCase(command, "tomelet")) {
        RunObjectAction(arguments, FlashSource::Command, 0);
        return;
    }
    const std::string label = name() + "_FSCommand";
    if (!environment().hasSubroutine(label)) return;
    VariableStore& variables = environment().variables();
    variables.SetVariable(name() + ".fsCommand", command);
    variables.SetVariable(name() + ".fsArgs", arguments);
    // The movie waits while its command is told: the subroutine runs after it has returned.
    QMetaObject::invokeMethod(
        this, [this, label] { environment().runSubroutine(label, ObjectRunFlag::Immediate); },
        Qt::QueuedConnection);
}

void TTomeletFlash::ObjVarChanged(std::string_view bracketName,
                                  std::optional<std::string_view> value) {
    PageLivedPlayer::ObjVarChanged(bracketName, value);
    // The movie is reloaded only while the player shows and only when the changed variable is one
    // the file name refers to.
    if (playerShowing() && fileNameUses(fileName_, bracketName)) loadMovie();
}

} // namespace tomelet
