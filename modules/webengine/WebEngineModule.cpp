#include "modules/webengine/BridgePage.h"
#include "modules/webengine/EmbeddedFileSchemeHandler.h"
#include "modules/webengine/EngineNotices.h"
#include "modules/webengine/EngineWebView.h"
#include "objects/browser/WebView.h"

#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlScheme>

namespace tomelet {
namespace {

// Web views draw in software everywhere. Drawn through OpenGL, a view needs its window made for
// OpenGL before the window first shows (a window made for plain drawing is made anew when the
// first such view joins it: its handle changes and it flickers), which loads the GL driver
// (about 160 ms and 90 MiB) before the first page of every publication that holds a browser or
// Flash object anywhere. Offscreen, GL drawing cannot reach a widget's window at all, and Qt
// crashes on the first page when it tries.
void chooseDrawing() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    quietSoftwareRenderingNotice();
}

// Who may load what a scheme serves.
enum class SchemeReach {
    // The publication's files and pages: only pages of these schemes (and files on disk) may
    // load them; a page from the web can neither show nor read them.
    PlayerOnly,
    // Script links: any page may follow them, so that its browser object is asked first.
    AnyPage,
};

// The schemes read like paths ("tomelet-ie:help.htm"), so that relative links resolve
// against them, and count as secure, so that pages served from them may use their neighbours.
void registerScheme(const char* name, SchemeReach reach,
                    QWebEngineUrlScheme::Syntax syntax = QWebEngineUrlScheme::Syntax::Path) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(syntax);
    QWebEngineUrlScheme::Flags flags = QWebEngineUrlScheme::SecureScheme |
                                       QWebEngineUrlScheme::LocalAccessAllowed |
                                       QWebEngineUrlScheme::CorsEnabled;
    if (reach == SchemeReach::PlayerOnly) flags |= QWebEngineUrlScheme::LocalScheme;
    scheme.setFlags(flags);
    QWebEngineUrlScheme::registerScheme(scheme);
}

class QtWebEngine final : public WebEngine {
public:
    QtWebEngine(EmbeddedFileSource& files, const QStringList& linkSchemes) {
        quietEngineContextReport();
        chooseDrawing();
        registerScheme(EmbeddedFileScheme, SchemeReach::PlayerOnly);
        registerScheme(LoadedPageScheme, SchemeReach::PlayerOnly);
        registerScheme(PlayerFileScheme, SchemeReach::PlayerOnly,
                       QWebEngineUrlScheme::Syntax::Host);
        for (const QString& scheme : linkSchemes)
            registerScheme(scheme.toLatin1().constData(), SchemeReach::AnyPage);
        // One profile for the run, kept in memory: the player leaves nothing behind.
        profile_ = new QWebEngineProfile();
        scheme_ = new EmbeddedFileSchemeHandler(files, profile_);
        profile_->installUrlSchemeHandler(EmbeddedFileScheme, scheme_);
        profile_->installUrlSchemeHandler(LoadedPageScheme, scheme_);
        profile_->installUrlSchemeHandler(PlayerFileScheme, scheme_);
        for (const QString& scheme : linkSchemes)
            profile_->installUrlSchemeHandler(scheme.toLatin1(), scheme_);
        QWebEngineScript external;
        external.setName(QStringLiteral("tomelet-external"));
        external.setSourceCode(externalObjectScript());
        external.setInjectionPoint(QWebEngineScript::DocumentCreation);
        external.setWorldId(QWebEngineScript::MainWorld);
        external.setRunsOnSubFrames(true);
        profile_->scripts()->insert(external);
    }

    WebView* createView(QWidget* parent, WebViewEvents& events) override {
        return new EngineWebView(parent, events, profile_, *scheme_);
    }

private:
    // Lives as long as the process: the engine must not be torn down while pages may exist.
    QWebEngineProfile* profile_;
    EmbeddedFileSchemeHandler* scheme_;
};

} // namespace
} // namespace tomelet

extern "C" __attribute__((visibility("default"))) tomelet::WebEngine*
tomeletCreateWebEngine(tomelet::EmbeddedFileSource* files, const QStringList* linkSchemes) {
    return new tomelet::QtWebEngine(*files, *linkSchemes);
}
