#pragma once

#include "objects/browser/WebView.h"

#include <QString>
#include <memory>

class QPrinter;
class QWebEngineProfile;
class QWebEngineView;

namespace tomelet {

class BridgePage;
class EmbeddedFileSchemeHandler;

// A browser object's view on Qt WebEngine.
class EngineWebView final : public WebView {
public:
    EngineWebView(QWidget* parent, WebViewEvents& events, QWebEngineProfile* profile,
                  EmbeddedFileSchemeHandler& scheme);
    ~EngineWebView() override;

    QWidget* widget() override;
    void navigate(const QUrl& url) override;
    void showHtml(const QByteArray& html) override;
    void back() override;
    void forward() override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QUrl url() const override;
    QString title() const override;
    bool waitUntilInteractive() override;
    WebScriptResult runScript(const QString& code) override;
    WebScriptResult documentHtml() override;
    bool printToPdf(const QString& path, QString& error) override;
    bool printerAvailable() const override;
    bool printPreview(QString& error) override;
    bool printOnPrinter(bool prompt, QString& error) override;
    bool chooseFilesAt(QPointF point, const QStringList& files) override;
    void findText(const QString& text) override;
    void setScrollBarsShown(bool shown) override;
    void setContextMenuAllowed(bool allowed) override;
    void setSilent(bool silent) override;

    BridgePage* page() const { return page_; }

private:
    // Prints the page on `printer` and waits for the engine to finish.
    bool printAndWait(const std::shared_ptr<QPrinter>& printer);

    EmbeddedFileSchemeHandler& scheme_;
    QWebEngineView* view_;
    BridgePage* page_;
    QString key_;
    // A load was asked for and has not finished: the engine may not have started it yet.
    bool loadRequested_ = false;
};

} // namespace tomelet
