#pragma once

#include "objects/browser/WebView.h"

#include <QWebEnginePage>
#include <functional>
#include <optional>

namespace tomelet {

// The page of a browser object: asks the object before every navigation, answers the
// external object's calls and keeps page dialogs quiet in silent mode.
//
// Pages call window.external.tlGetVar and expect the value back at once, which the engine's
// asynchronous channels cannot give. The script put into every document maps window.external
// onto window.prompt, the one call by which a page waits for the program: the renderer
// blocks, the call arrives here on the user-interface thread, and the answer goes back as
// the prompt's text. A call costs one round trip between the page's process and ours.
class BridgePage final : public QWebEnginePage {
public:
    BridgePage(QWebEngineProfile* profile, WebViewEvents& events, QObject* parent);

    void setSilent(bool silent) { silent_ = silent; }
    // The next file chooser the page opens is answered with `files` instead of a dialog;
    // `chosen` is called when it is.
    void answerNextFileChooser(const QStringList& files, std::function<void()> chosen);
    void forgetFileChooserAnswer();

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    WebViewEvents& events_;
    bool silent_ = false;
    std::optional<QStringList> filesToChoose_;
    std::function<void()> filesChosen_;
};

// The script that defines window.external in every document.
QString externalObjectScript();

} // namespace tomelet
