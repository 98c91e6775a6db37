#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace tomelet {

// The private scheme through which pages read the publication's embedded files.
inline constexpr char EmbeddedFileScheme[] = "tomelet-ie";
// The same files, and the player's own, with a host ("tomelet-files://player/ruffle.js"):
// pages served from it have an origin of their own, which the engine's fetch needs.
inline constexpr char PlayerFileScheme[] = "tomelet-files";

// Why a page's call of window.external failed: the text and, where the call was refused as a
// command is, the number such a command fails with; the page's script sees both in the error
// it catches (message and number).
struct ExternalCallError {
    QString text;
    int number = 0;
};

// What a web view tells the browser object that shows it. Everything arrives on the
// user-interface thread.
class WebViewEvents {
public:
    // A navigation of the page or of one of its frames is about to start; false cancels it.
    virtual bool acceptNavigation(const QUrl& url, bool mainFrame) = 0;
    virtual void loadStarted() = 0;
    virtual void loadProgress(int percent) = 0;
    virtual void loadFinished(bool succeeded) = 0;
    virtual void titleChanged(const QString& title) = 0;
    // A page asks for a new window: the view that receives its content, or none to refuse it.
    virtual class WebView* newWindowRequested() = 0;
    virtual void linkHovered(const QString& url) = 0;
    // The address shown changed: a navigation committed, or came back from the history.
    virtual void urlChanged(const QUrl& url) = 0;
    // A page script asks to move or size the window that holds the view (window.moveTo and
    // the like, which the engine allows windows that scripts opened). Ignored unless the view
    // has a window of its own.
    virtual void geometryRequested(const QRect&) {}
    // A page script called window.external's `method`; the answer, or the failure in `error`.
    virtual QString externalCall(const QString& method, const QString& first, const QString& second,
                                 ExternalCallError& error) = 0;

protected:
    ~WebViewEvents() = default;
};

// Where the scheme finds embedded files: the bytes of the file a page asks for by its short
// name, or none when the publication has no such file.
class EmbeddedFileSource {
public:
    virtual std::optional<QByteArray> embeddedFile(const QString& shortName) = 0;

protected:
    ~EmbeddedFileSource() = default;
};

// What a script's call into a page gave back.
struct WebScriptResult {
    bool succeeded = false;
    QString value;
    QString error;
};

// A browser engine's view, as the browser object uses it. Calls that read from the page wait
// for its answer while the user-interface thread goes on handling messages.
class WebView {
public:
    virtual ~WebView() = default;

    virtual QWidget* widget() = 0;
    virtual void navigate(const QUrl& url) = 0;
    // Shows `html` as the page, whatever its size.
    virtual void showHtml(const QByteArray& html) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Waits, handling messages, until the page being loaded is interactive; false when it was
    // not within the bound or the view was destroyed meanwhile (then it must not be used).
    virtual bool waitUntilInteractive() = 0;
    // Runs JavaScript in the page's window: the text of its completion value, or the error.
    virtual WebScriptResult runScript(const QString& code) = 0;
    // The page's document as HTML.
    virtual WebScriptResult documentHtml() = 0;
    // Prints the page into a PDF file; false with the reason in `error`.
    virtual bool printToPdf(const QString& path, QString& error) = 0;
    // Whether the system has a printer set up.
    virtual bool printerAvailable() const = 0;
    // Shows the page as it would print, in a dialog from which the user may print it.
    virtual bool printPreview(QString& error) = 0;
    // Prints on a printer of the system; with `prompt` through the print dialog.
    virtual bool printOnPrinter(bool prompt, QString& error) = 0;
    // Clicks the page at `point` (in the view's coordinates) as the user would, and answers the
    // file chooser the click opens with `files`; false when no chooser opened.
    virtual bool chooseFilesAt(QPointF point, const QStringList& files) = 0;
    // Highlights the next occurrence of `text`; an empty text clears the highlight.
    virtual void findText(const QString& text) = 0;
    virtual void setScrollBarsShown(bool shown) = 0;
    virtual void setContextMenuAllowed(bool allowed) = 0;
    // Silent: page scripts' alerts, questions and prompts show nothing.
    virtual void setSilent(bool silent) = 0;
};

// The engine behind every web view of the run: created once, on the first browser shown.
class WebEngine {
public:
    virtual ~WebEngine() = default;
    virtual WebView* createView(QWidget* parent, WebViewEvents& events) = 0;
};

// The entry point of the module that holds the engine: C linkage, so that it is found by name.
// Links to the `linkSchemes` ("tomelet", the publication's title) run scripts: the engine
// must treat them as addresses, so that the browser object is asked before they are followed.
using CreateWebEngineFunction = WebEngine* (*)(EmbeddedFileSource* files,
                                               const QStringList* linkSchemes);
inline constexpr char CreateWebEngineSymbol[] = "tomeletCreateWebEngine";

} // namespace tomelet
