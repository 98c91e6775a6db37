/*
 * Hosts a web engine view inside a publication page, with optional tool and status bars around it.
 * applyClassKey stores the settings and addresses. createPlayer loads the shared engine, builds
 * the view and bars, and installs an application-wide key filter; pageShown then navigates without
 * BeforeAction. Every navigation the engine asks for passes through acceptNavigation, which turns
 * script links into actions and lets the URL variable and BeforeAction redirect or refuse it.
 * Load, title, hover and history events update variables, bars and event actions. url_ being equal
 * to defaultUrl_ marks that the default address shows, and a pending HTML text wins over url_ at
 * the next navigate.
 */
#include "objects/browser/TTomeletWebBrowser.h"

#include "engine/AutomationVariables.h"
#include "engine/BrowserOrigin.h"
#include "engine/ScriptErrors.h"
#include "engine/VariableStore.h"
#include "objects/browser/BrowserPopupWindow.h"
#include "objects/browser/BrowserStatusBar.h"
#include "objects/browser/BrowserToolBar.h"
#include "objects/browser/WebEngineLoader.h"
#include "objects/core/MenuShortcuts.h"
#include "objects/core/ObjectFileName.h"
#include "objects/core/PlayerText.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QWidget>

namespace tomelet {
namespace {

// Marks an address as an entry of the publication's package: embeddedAddress adds it and
// shownAddress strips it.
constexpr std::string_view EmbeddedPrefix = "tomelet-ie:";
// Where BrowserSearch goes: the system has no search page of its own to offer.
constexpr std::string_view SearchPageAddress = "https://duckduckgo.com/";

// Case-insensitive; a text shorter than the prefix never matches.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// An address as variables and the status show it: without its first "tomelet-ie:".
std::string shownAddress(std::string_view address) {
    std::string shown(address);
    // Searching an upper-case copy finds the prefix in any letter case, while erasing from the
    // original keeps the rest of the address as written. Only the first occurrence is removed,
    // wherever it is; for example, "Tomelet-IE:intro.htm" becomes "intro.htm".
    if (const std::size_t at = upper(shown).find("TOMELET-IE:"); at != std::string::npos)
        shown.erase(at, EmbeddedPrefix.size());
    return shown;
}

// Returns -1 for anything that is not a hexadecimal digit, so decodeScriptLink leaves that "%" as
// plain text.
int hexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

// What the engine is told to load for an address the publication gives.
QUrl engineUrl(const std::string& address) {
    if (address.rfind("WWW.", 0) == 0) return QUrl(toQString("http://" + address));
    const QUrl url(toQString(address));
    // A scheme of one letter is a drive; anything else without a scheme is a file on disk.
    if (url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(QString::fromStdString(resolvePublicationPath(address)));
}

// Texts of a view's events, in the publication's code page.
std::string fromUrl(const QUrl& url) {
    // Encoding and then percent-decoding gives the address with its escapes undone, converted from
    // the QString by fromQString.
    return fromQString(QUrl::fromPercentEncoding(url.toEncoded()));
}

} // namespace

bool isWebAddress(std::string_view address) {
    const std::string_view markers[] = {"HTTP:/", "HTTPS:/", "HTTP:\\", "HTTPS:\\"};
    if (address.find("://") != std::string_view::npos &&
        address.find("FILE://") == std::string_view::npos)
        return true;
    for (const std::string_view marker : markers)
        if (address.find(marker) != std::string_view::npos) return true;
    return address.rfind("WWW.", 0) == 0;
}

std::string decodeScriptLink(std::string_view encoded) {
    std::string bytes;
    for (std::size_t index = 0; index < encoded.size(); ++index) {
        // A "%" needs two more characters to be an escape: in "a%41", index 1 gives 3 < 4, so it
        // decodes; a trailing "%4" stays literal.
        if (encoded[index] == '%' && index + 2 < encoded.size()) {
            const int high = hexDigit(encoded[index + 1]);
            const int low = hexDigit(encoded[index + 2]);
            if (high >= 0 && low >= 0) {
                // For example, "%41" gives 4 * 16 + 1 = 65.
                bytes += static_cast<char>(high * 16 + low);
                index += 2;
                continue;
            }
        }
        bytes += encoded[index];
    }
    // The engine encodes what is not ASCII as UTF-8; the player's texts are in its code page.
    const QString text = QString::fromUtf8(bytes);
    // The bytes are converted to the code page only when they round-trip unchanged as UTF-8;
    // otherwise they are kept exactly as decoded.
    if (text.toUtf8().toStdString() == bytes) bytes = fromQString(text);
    std::string decoded;
    for (const char character : bytes) {
        // The pilcrow is matched after the code-page conversion, so it is the code page's byte for
        // it that becomes CR LF.
        if (character == '\xB6')
            decoded += "\r\n";
        else
            decoded += character;
    }
    return decoded;
}

TTomeletWebBrowser::TTomeletWebBrowser(QWidget* parent, ObjectEnvironment& environment)
    : PageLivedPlayer(parent, ObjectType::WebBrowser, environment, MadeWhen::ObjectSeen) {}

TTomeletWebBrowser::~TTomeletWebBrowser() {
    // Before the members go: the key filter must not outlive the view it serves.
    destroyPlayer();
}

void TTomeletWebBrowser::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::FileName:
        // Both addresses are set, so the default counts as showing; navigate and ObjVarChanged
        // test url_ == defaultUrl_.
        defaultUrl_ = value;
        url_ = value;
        return;
    case PublicationKey::ContextMenu:
        allowContextMenu_ = readBooleanValue(value);
        return;
    case PublicationKey::ScrollBar:
        hideScrollBars_ = readBooleanValue(value);
        return;
    case PublicationKey::SilentMode:
        silentMode_ = readBooleanValue(value);
        return;
    case PublicationKey::TrapPopups:
        trapPopupWindows_ = readBooleanValue(value);
        return;
    case PublicationKey::ShowToolBar:
        showToolBar_ = readBooleanValue(value);
        return;
    case PublicationKey::ShowStatusBar:
        showStatusBar_ = readBooleanValue(value);
        return;
    case PublicationKey::EnhancedSecurity:
        enhancedSecurity_ = readBooleanValue(value);
        return;
    case PublicationKey::TitleVariableName:
        titleVarName_ = value;
        return;
    case PublicationKey::UrlVariableName:
        urlVarName_ = value;
        return;
    case PublicationKey::Action:
        beforeAction_ = value;
        return;
    case PublicationKey::NavigationCompleteAction:
        afterAction_ = value;
        return;
    case PublicationKey::EnterAction:
        downloadBeginAction_ = value;
        return;
    case PublicationKey::ExitAction:
        downloadCompleteAction_ = value;
        return;
    default:
        // Keys the browser does not handle go to the base class.
        PageLivedPlayer::applyClassKey(key, value);
    }
}

void TTomeletWebBrowser::setVariableNamed(const std::string& name, std::string_view value) {
    // An empty name means the publication chose no variable, so nothing is written.
    if (!name.empty()) environment().variables().SetVariable(name, value);
}

void TTomeletWebBrowser::ObjInit() {
    PageLivedPlayer::ObjInit();
    // Publishes whatever title is known when the object initialises.
    setVariableNamed(titleVarName_, title_);
}

void TTomeletWebBrowser::pageShown() {
    // The next main-frame acceptNavigation that has a URL variable skips BeforeAction once; the
    // std::exchange there clears the flag again.
    suppressBeforeAction_ = true;
    navigate();
}

void TTomeletWebBrowser::destroyPlayer() {
    // The filter exists only while there is a view, since createPlayer installs it after making
    // one.
    if (view_) qApp->removeEventFilter(this);
    view_.reset();
    toolBar_.reset();
    statusBar_.reset();
}

void TTomeletWebBrowser::createPlayer() {
    std::string error;
    WebEngine* engine = loadWebEngine(environment().package(),
                                      environment().variables().LookupVariable("PubTitle"), error);
    // The loader's message; it stays empty when an engine is returned.
    setPlayerError(std::move(error));
    if (!engine) return;
    // The view reports its events back to this object through WebViewEvents.
    view_.reset(engine->createView(this, *this));
    view_->setScrollBarsShown(!hideScrollBars_);
    view_->setContextMenuAllowed(allowContextMenu_);
    view_->setSilent(silentMode_);
    if (showToolBar_) {
        toolBar_ = std::make_unique<BrowserToolBar>(this, environment().images(), look());
        toolBar_->onClicked = [this](BrowserToolBar::Button button) { toolBarClicked(button); };
        toolBar_->show();
    }
    if (showStatusBar_) {
        statusBar_ = std::make_unique<BrowserStatusBar>(this, look(), qFont(), fontColour());
        // Status text survives re-creation of the view, so the new bar shows the last hovered
        // link.
        statusBar_->setText(toQString(statusText_));
        statusBar_->show();
    }
    // Parts are placed before the view is shown, so it never appears at the wrong size.
    layoutParts();
    view_->widget()->show();
    // Keys reach the page through whatever widget the engine gives the focus to, which may
    // change: the application's filter sees them all.
    qApp->installEventFilter(this);
}

void TTomeletWebBrowser::layoutParts() {
    QRect page = rect();
    if (toolBar_) {
        toolBar_->setGeometry(0, 0, width(), toolBar_->stripHeight());
        page.setTop(toolBar_->height());
    }
    if (statusBar_) {
        statusBar_->setGeometry(0, height() - BrowserStatusBar::StripHeight, width(),
                                BrowserStatusBar::StripHeight);
        // QRect bottoms are inclusive. For example, height 300 with a 20-pixel bar puts the bar at
        // y 280 and the page's last row at 279.
        page.setBottom(statusBar_->y() - 1);
    }
    view_->widget()->setGeometry(page);
}

void TTomeletWebBrowser::resizeEvent(QResizeEvent* event) {
    PageLivedPlayer::resizeEvent(event);
    if (view_) layoutParts();
}

bool TTomeletWebBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Shortcuts are offered to the menus of the window first; the engine would otherwise keep
    // those it has a use for (copy, undo and the like) for the page.
    if (event->type() == QEvent::ShortcutOverride && view_) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* page = view_->widget();
        // Only keys typed while focus is in the view or one of its children are checked against
        // the window's menus.
        if (focus && (focus == page || page->isAncestorOf(focus)) &&
            menuHasShortcut(*window(), *static_cast<QKeyEvent*>(event))) {
            // Ignoring the override lets the key act as a shortcut, and returning true keeps it
            // from the page.
            event->ignore();
            return true;
        }
    }
    return PageLivedPlayer::eventFilter(watched, event);
}

void TTomeletWebBrowser::toolBarClicked(int button) {
    if (!view_) return;
    switch (button) {
    case BrowserToolBar::Back:
        view_->back();
        return;
    case BrowserToolBar::Forward:
        view_->forward();
        return;
    case BrowserToolBar::Stop:
        view_->stop();
        return;
    // Any other value, Refresh included, reloads.
    default:
        view_->reload();
        return;
    }
}

void TTomeletWebBrowser::showHistoryState() {
    if (!toolBar_ || !view_) return;
    // Only Back and Forward follow the history; Stop and Refresh follow load start and finish.
    toolBar_->setButtonEnabled(BrowserToolBar::Back, view_->canGoBack());
    toolBar_->setButtonEnabled(BrowserToolBar::Forward, view_->canGoForward());
}

std::string TTomeletWebBrowser::embeddedAddress(std::string_view address) const {
    std::string target(address);
    const PackageReader& reader = environment().package().reader();
    // The prefix is added only when all of these hold: not a web address, an open package with no
    // embedded file map, no prefix already, and an entry found by name or short name. For example,
    // "intro.htm" in the package becomes "tomelet-ie:intro.htm".
    if (!isWebAddress(target) && reader.isOpen() && reader.embeddedFileMap().empty() &&
        !startsWithIgnoringCase(target, EmbeddedPrefix) &&
        (reader.FindEntry(target) || reader.FindEntry(reader.ResolveShortName(target))))
        target.insert(0, EmbeddedPrefix);
    return target;
}

void TTomeletWebBrowser::setURL(std::string_view address) {
    const std::string target = embeddedAddress(address);
    // The comparison uses the address before "about:blank" is substituted; an unchanged address
    // navigates only while HTML is waiting.
    if (target == url_ && !pendingHtml_) return;
    url_ = target.empty() ? std::string("about:blank") : target;
    navigate();
}

bool TTomeletWebBrowser::leadsToWebPage(std::string_view address) const {
    const std::string target = embeddedAddress(address);
    if (target.empty() || target == "about:blank") return true;
    const QString scheme = engineUrl(target).scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool TTomeletWebBrowser::showsFileOnDisk() const {
    return view_ && view_->url().isLocalFile();
}

bool TTomeletWebBrowser::setScriptFileName(const std::string& fileName) {
    // Always reports success; loading happens later and asynchronously.
    setURL(fileName);
    return true;
}

void TTomeletWebBrowser::loadHtml(std::string html) {
    pendingHtml_ = std::move(html);
    navigate();
}

void TTomeletWebBrowser::goHome() {
    if (!view_) return;
    // Clearing url_ makes setURL navigate even when it already holds the default address.
    url_.clear();
    setURL(defaultUrl_);
}

void TTomeletWebBrowser::goSearch() {
    if (view_) setURL(SearchPageAddress);
}

void TTomeletWebBrowser::navigate() {
    // Without a view, or while hidden, nothing loads; pageShown navigates once the view exists.
    if (!view_ || !VisibleState()) return;
    if (pendingHtml_) {
        // The HTML is used once, as UTF-8, and then dropped, so the following navigate goes back
        // to url_.
        view_->showHtml(QByteArray::fromStdString(toUtf8(*pendingHtml_)));
        pendingHtml_.reset();
        return;
    }
    std::string target = url_;
    // Only the default address has bracketed variable references expanded, anew on each
    // navigation. url_ keeps a template with brackets, so ObjVarChanged can recognise it; an
    // address without brackets is replaced by its embedded form.
    if (target == defaultUrl_) {
        if (target.find('[') != std::string::npos)
            target = environment().variables().ExpandVariables(target);
        target = embeddedAddress(target);
        if (url_.find('[') == std::string::npos) url_ = target;
    }
    if (target.empty()) target = "about:blank";
    view_->navigate(engineUrl(target));
}

void TTomeletWebBrowser::ObjVarChanged(std::string_view bracketName,
                                       std::optional<std::string_view> value) {
    PageLivedPlayer::ObjVarChanged(bracketName, value);
    // Re-navigates only while the default address shows and fileNameUses reports that it uses the
    // changed variable.
    if (view_ && url_ == defaultUrl_ && fileNameUses(defaultUrl_, bracketName)) navigate();
}

void TTomeletWebBrowser::refreshByScript() {
    if (view_) view_->reload();
}

std::optional<std::string> TTomeletWebBrowser::scriptLinkOf(std::string_view address) const {
    const std::string upperAddress = upper(address);
    // "TOMELET:" is eight characters long; the rest keeps its original case. For example,
    // "tomelet:Goto x" gives "Goto x".
    if (upperAddress.rfind("TOMELET:", 0) == 0) return std::string(address.substr(8));
    std::string title = upper(environment().variables().LookupVariable("PubTitle"));
    // The title with its spaces removed forms a second prefix. For example, "My Book" gives
    // "MYBOOK:".
    std::erase(title, ' ');
    // An empty title would leave a bare ":" as the prefix, so it is not used.
    if (title.empty()) return std::nullopt;
    title += ':';
    if (upperAddress.rfind(title, 0) == 0) return std::string(address.substr(title.size()));
    return std::nullopt;
}

void TTomeletWebBrowser::runPageScript(std::string_view script) {
    // With enhanced security, the action runs marked as coming from the browser.
    RunObjectAction(script, BrowserSource::PageLink,
                    enhancedSecurity_ ? ObjectRunFlag::FromWebBrowser : 0);
}

void TTomeletWebBrowser::postEventScript(const std::string& script, std::uint8_t source) {
    if (!environment().objectEventsSuppressed()) RunObjectAction(script, source, 0);
}

bool TTomeletWebBrowser::acceptNavigation(const QUrl& url, bool mainFrame) {
    // The address is taken fully encoded; decodeScriptLink undoes the escapes of the script part.
    const std::string address = fromQString(url.toString(QUrl::FullyEncoded));
    if (const std::optional<std::string> script = scriptLinkOf(address)) {
        // Refusing the navigation keeps the current page while the link's script runs.
        runPageScript(decodeScriptLink(*script));
        return false;
    }
    // Pages a script gave as text are shown, not navigated to.
    if (url.scheme() == QLatin1String("tomelet-page")) return true;
    // Subframes load without setting the variable or running BeforeAction.
    if (!mainFrame) return true;
    const std::string shown = shownAddress(fromUrl(url));
    if (urlVarName_.empty()) {
        // The one-time suppression ends even when there is no URL variable.
        suppressBeforeAction_ = false;
        return true;
    }
    VariableStore& variables = environment().variables();
    variables.SetVariable(urlVarName_, shown);
    // The variable is set first, so BeforeAction sees the new address and may rewrite it before it
    // is read back.
    if (!std::exchange(suppressBeforeAction_, false) && !beforeAction_.empty())
        RunObjectAction(beforeAction_, BrowserSource::BeforeNavigation,
                        ObjectRunFlag::RefusesPageChange | ObjectRunFlag::Immediate);
    // The name may be given with or without brackets. For example, "Url" is read as "[Url]".
    const std::string redirected = variables.ExpandVariables(
        urlVarName_.front() == '[' ? urlVarName_ : "[" + urlVarName_ + "]");
    // An action that empties the variable cancels the navigation.
    if (redirected.empty()) return false;
    if (redirected == shown) return true;
    // Another address: this navigation gives way to the one the action chose.
    url_.clear();
    QMetaObject::invokeMethod(
        this, [this, redirected] { setURL(redirected); }, Qt::QueuedConnection);
    return false;
}

void TTomeletWebBrowser::loadStarted() {
    if (toolBar_) {
        // While a load runs, Stop is enabled and Refresh is not; loadFinished reverses this.
        toolBar_->setButtonEnabled(BrowserToolBar::Stop, true);
        toolBar_->setButtonEnabled(BrowserToolBar::Refresh, false);
    }
    if (statusBar_) statusBar_->setProgress(0);
    postEventScript(downloadBeginAction_, BrowserSource::DownloadBegin);
}

void TTomeletWebBrowser::loadProgress(int percent) {
    if (statusBar_) statusBar_->setProgress(percent);
}

void TTomeletWebBrowser::loadFinished(bool succeeded) {
    if (toolBar_) {
        toolBar_->setButtonEnabled(BrowserToolBar::Stop, false);
        toolBar_->setButtonEnabled(BrowserToolBar::Refresh, true);
        showHistoryState();
    }
    if (statusBar_) statusBar_->setProgress(100);
    // The engine also finishes, unsuccessfully, the navigations that were refused or stopped.
    if (!view_ || !succeeded) return;
    // The variable receives the address that finally loaded, after any redirects.
    setVariableNamed(urlVarName_, shownAddress(fromUrl(view_->url())));
    // Both actions are posted in this order, and only after a successful load.
    postEventScript(afterAction_, BrowserSource::NavigationComplete);
    postEventScript(downloadCompleteAction_, BrowserSource::DownloadComplete);
}

void TTomeletWebBrowser::urlChanged(const QUrl& url) {
    // Pages the engine keeps for Back and Forward come back without loading again.
    setVariableNamed(urlVarName_, shownAddress(fromUrl(url)));
    showHistoryState();
}

void TTomeletWebBrowser::geometryRequested(const QRect& geometry) {
    if (!onGeometryRequested) return;
    // The page's own size leaves room for the bars around it.
    QRect window = geometry;
    // For example, a request for 400 pixels with a 25-pixel tool bar and a 20-pixel status bar
    // asks the window for 445.
    if (toolBar_) window.setHeight(window.height() + toolBar_->height());
    if (statusBar_) window.setHeight(window.height() + statusBar_->height());
    onGeometryRequested(window);
}

void TTomeletWebBrowser::titleChanged(const QString& title) {
    title_ = fromQString(title);
    setVariableNamed(titleVarName_, title_);
    if (onTitleChanged) onTitleChanged(title_);
}

WebView* TTomeletWebBrowser::newWindowRequested() {
    // Only a silent browser that does not trap pop-ups reroutes them; the queued setURL runs after
    // the engine gets its null answer.
    if (!trapPopupWindows_ && silentMode_) {
        // Silent browsers open no windows: the link the user pointed at opens here instead.
        if (!lastHoveredLink_.empty())
            QMetaObject::invokeMethod(
                this, [this, link = lastHoveredLink_] { setURL(link); }, Qt::QueuedConnection);
        return nullptr;
    }
    return openBrowserPopup(*this, trapPopupWindows_);
}

void TTomeletWebBrowser::openAsPopup(const TTomeletWebBrowser& opener, bool trapped) {
    if (trapped) {
        // A trapped pop-up copies the opener's actions and settings; any pop-up inherits enhanced
        // security.
        beforeAction_ = opener.beforeAction_;
        afterAction_ = opener.afterAction_;
        downloadBeginAction_ = opener.downloadBeginAction_;
        downloadCompleteAction_ = opener.downloadCompleteAction_;
        silentMode_ = opener.silentMode_;
        allowContextMenu_ = opener.allowContextMenu_;
        urlVarName_ = opener.urlVarName_;
    }
    enhancedSecurity_ = opener.enhancedSecurity_;
    // A pop-up has neither a default nor a current address until the engine loads into it.
    url_.clear();
    defaultUrl_.clear();
    // The view is made at once, without waiting for the object to be seen.
    createPlayer();
}

void TTomeletWebBrowser::linkHovered(const QString& url) {
    const std::string address = fromQString(url);
    // A script link shows nothing: its text is the script, not an address.
    statusText_ = scriptLinkOf(address) ? std::string() : shownAddress(address);
    setVariableNamed(varName(), statusText_);
    if (statusBar_) statusBar_->setText(toQString(statusText_));
    const std::string lower = tomelet::lower(address);
    // Only links that look like addresses are kept for the silent-mode rerouting in
    // newWindowRequested.
    if (lower.rfind("tomelet-ie:", 0) == 0 || lower.find("http:") != std::string::npos ||
        lower.find("www.") != std::string::npos || lower.find("file:") != std::string::npos ||
        lower.find("https:") != std::string::npos)
        lastHoveredLink_ = address;
}

QString TTomeletWebBrowser::externalCall(const QString& method, const QString& first,
                                         const QString& second, ExternalCallError& error) {
    VariableStore& variables = environment().variables();
    // Runs the first argument as a page script and always answers "true".
    if (method == QLatin1String("tlExecAction")) {
        runPageScript(fromQString(first));
        return QStringLiteral("true");
    }
    const bool reading = method == QLatin1String("tlGetVar");
    if (!reading && method != QLatin1String("tlSetVar")) {
        error.text =
            QStringLiteral("The external object has no method ") + method + QLatin1Char('.');
        return {};
    }
    // An empty result from automationVariableName is reported as a missing name.
    const std::string name = automationVariableName(fromQString(first));
    if (name.empty()) {
        error.text = QString::fromLatin1(MissingAutomationVariableName);
        return {};
    }
    // The page reaches the variables with the restrictions of its scripts: what it may not
    // read it is not told, and what it may not change stays as it is.
    const BrowserOriginScope origin(enhancedSecurity_);
    const std::uint64_t keptBefore = variables.keptAccesses();
    QString answer;
    if (reading)
        answer = toQString(readAutomationVariable(variables, name).value_or(std::string()));
    else
        variables.SetVariable(name, fromQString(second));
    if (variables.keptAccesses() != keptBefore) {
        error.text = toQString(ErrorMessage(RefusedForWebBrowserCode, fromQString(method)));
        error.number = RefusedForWebBrowserCode;
        return {};
    }
    return answer;
}

} // namespace tomelet
