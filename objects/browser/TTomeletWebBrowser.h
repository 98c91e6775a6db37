#pragma once

#include "objects/browser/WebView.h"
#include "objects/core/PageLivedPlayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

class BrowserStatusBar;
class BrowserToolBar;

// Action sources of the browser's events.
namespace BrowserSource {
inline constexpr std::uint8_t BeforeNavigation = 8;
inline constexpr std::uint8_t NavigationComplete = 9;
inline constexpr std::uint8_t DownloadBegin = 10;
inline constexpr std::uint8_t DownloadComplete = 11;
inline constexpr std::uint8_t PageLink = 20;
} // namespace BrowserSource

// A web page inside a page of the publication. The engine's view is made when the object is
// seen; the address, title and status stay with the object. Pages reach the publication
// through "tomelet:" links and window.external, with the restrictions of web pages while
// EnhancedSecurity is on.
class TTomeletWebBrowser : public PageLivedPlayer, private WebViewEvents {
public:
    TTomeletWebBrowser(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletWebBrowser() override;

    const std::string& DefaultURL() const { return defaultUrl_; }
    const std::string& URL() const { return url_; }
    // BrowserGoTo: an embedded file's name gets the private scheme in front; an unchanged
    // address does nothing, an empty one shows a blank page.
    void setURL(std::string_view address);
    // BrowserLoadFromStr: `html` becomes the page.
    void loadHtml(std::string html);
    bool EnhancedSecurity() const { return enhancedSecurity_; }
    // Whether BrowserGoTo with `address` shows a page of the web (or the blank page), where
    // a web page may send a browser; files on disk and the player's own schemes are not.
    bool leadsToWebPage(std::string_view address) const;
    // Whether the page shown is a file on disk, whose scripts may read the user's files.
    bool showsFileOnDisk() const;
    bool SilentMode() const { return silentMode_; }
    const std::string& title() const { return title_; }
    const std::string& statusText() const { return statusText_; }

    // The engine's view while the page shows; none otherwise (and when the engine cannot be
    // loaded, with the reason in playerError()).
    WebView* view() const { return view_.get(); }
    // The bars, while the page shows and the object has them.
    BrowserToolBar* toolBar() const { return toolBar_.get(); }
    BrowserStatusBar* statusBar() const { return statusBar_.get(); }
    void goHome();
    // BrowserSearch: the search page.
    void goSearch();
    // The browser of a pop-up window that a page of `opener` opened: with `trapped`, it takes
    // over the opener's scripts and settings; its view exists at once.
    void openAsPopup(const TTomeletWebBrowser& opener, bool trapped);
    // Told the page's title, for the window that holds the browser.
    std::function<void(const std::string&)> onTitleChanged;
    // Told where the page's scripts want the window that holds the browser; only a window of
    // the browser's own listens.
    std::function<void(const QRect&)> onGeometryRequested;

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    std::string scriptFileName() const override { return url_; }
    bool setScriptFileName(const std::string& fileName) override;
    void refreshByScript() override;
    bool IsTransparent() const override { return false; }

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void resizeEvent(QResizeEvent* event) override;
    QWidget* playerWindow() const override { return view_ ? view_->widget() : nullptr; }
    void createPlayer() override;
    void destroyPlayer() override;
    // The view was just made: it shows the current address, without BeforeAction.
    void pageShown() override;
    // Menu shortcuts pressed in the page.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The download scripts take the hover keys' place: a browser has no hover scripts.
    void mouseEntered() override {}
    void mouseLeft() override {}

private:
    bool acceptNavigation(const QUrl& url, bool mainFrame) override;
    void loadStarted() override;
    void loadProgress(int percent) override;
    void loadFinished(bool succeeded) override;
    void titleChanged(const QString& title) override;
    WebView* newWindowRequested() override;
    void linkHovered(const QString& url) override;
    void urlChanged(const QUrl& url) override;
    void geometryRequested(const QRect& geometry) override;
    QString externalCall(const QString& method, const QString& first, const QString& second,
                         ExternalCallError& error) override;

    // The tool bar at the top, the status bar at the bottom, the page between them.
    void layoutParts();
    void toolBarClicked(int button);
    void showHistoryState();
    // "tomelet-ie:" in front of the name of an embedded file.
    std::string embeddedAddress(std::string_view address) const;
    void navigate();
    // The part of a script link after its prefix, when `address` is one.
    std::optional<std::string> scriptLinkOf(std::string_view address) const;
    void runPageScript(std::string_view script);
    // Deferred, and never while the publication loads or closes.
    void postEventScript(const std::string& script, std::uint8_t source);
    void setVariableNamed(const std::string& name, std::string_view value);

    std::string defaultUrl_;
    std::string url_;
    bool allowContextMenu_ = true;
    bool hideScrollBars_ = false;
    bool silentMode_ = false;
    bool trapPopupWindows_ = false;
    bool showToolBar_ = false;
    bool showStatusBar_ = false;
    bool enhancedSecurity_ = true;
    std::string titleVarName_;
    std::string urlVarName_;
    std::string beforeAction_;
    std::string afterAction_;
    std::string downloadBeginAction_;
    std::string downloadCompleteAction_;

    std::string title_;
    std::string statusText_;
    std::string lastHoveredLink_;
    std::optional<std::string> pendingHtml_;
    bool suppressBeforeAction_ = false;
    std::unique_ptr<WebView> view_;
    std::unique_ptr<BrowserToolBar> toolBar_;
    std::unique_ptr<BrowserStatusBar> statusBar_;
};

// Whether `address` is a web address, as the player has always told them: the tests respect
// letter case.
bool isWebAddress(std::string_view address);

// A link's script text: each "%" and two hexadecimal digits become that byte, each pilcrow a
// line break.
std::string decodeScriptLink(std::string_view encoded);

} // namespace tomelet
