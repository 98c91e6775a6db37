#include "modules/webengine/EngineWebView.h"

#include "modules/webengine/BridgePage.h"
#include "modules/webengine/EmbeddedFileSchemeHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

namespace tomelet {
namespace {

// How long a call into the page may take before the script that made it goes on.
constexpr int PageAnswerTimeoutMs = 30000;

// Runs the event loop until `done` is called or the time is up; true when it was called.
// An answer may come after the time is up, when the waiting is over: what it reaches is shared.
template <typename Start> bool waitFor(Start start, int timeoutMs = PageAnswerTimeoutMs) {
    QEventLoop loop;
    auto finished = std::make_shared<bool>(false);
    QPointer<QEventLoop> waiting(&loop);
    start([finished, waiting] {
        *finished = true;
        if (waiting) waiting->quit();
    });
    if (!*finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *finished;
}

// How long a click waits for the file chooser it should open.
constexpr int FileChooserTimeoutMs = 5000;
// How long scripts wait for a page that is loading before they act on it as it stands.
constexpr int PageReadyTimeoutMs = 15000;
constexpr int ReadyPollIntervalMs = 20;

int nextViewNumber = 0;

} // namespace

EngineWebView::EngineWebView(QWidget* parent, WebViewEvents& events, QWebEngineProfile* profile,
                             EmbeddedFileSchemeHandler& scheme)
    : scheme_(scheme), view_(new QWebEngineView(parent)),
      page_(new BridgePage(profile, events, view_)),
      key_(QStringLiteral("view%1").arg(++nextViewNumber)) {
    view_->setPage(page_);
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_,
                     [&events] { events.loadStarted(); });
    QObject::connect(page_, &QWebEnginePage::loadProgress, view_,
                     [&events](int percent) { events.loadProgress(percent); });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this, &events](bool succeeded) {
        loadRequested_ = false;
        events.loadFinished(succeeded);
    });
    QObject::connect(page_, &QWebEnginePage::titleChanged, view_,
                     [&events](const QString& title) { events.titleChanged(title); });
    QObject::connect(page_, &QWebEnginePage::linkHovered, view_,
                     [&events](const QString& url) { events.linkHovered(url); });
    QObject::connect(page_, &QWebEnginePage::geometryChangeRequested, view_,
                     [&events](const QRect& geometry) { events.geometryRequested(geometry); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, view_,
                     [&events](const QUrl& url) { events.urlChanged(url); });
}

EngineWebView::~EngineWebView() {
    delete view_;
}

QWidget* EngineWebView::widget() {
    return view_;
}

void EngineWebView::navigate(const QUrl& url) {
    loadRequested_ = true;
    page_->load(url);
}

void EngineWebView::showHtml(const QByteArray& html) {
    loadRequested_ = true;
    page_->load(scheme_.keepPage(key_, html));
}

void EngineWebView::back() {
    loadRequested_ = loadRequested_ || canGoBack();
    page_->triggerAction(QWebEnginePage::Back);
}

void EngineWebView::forward() {
    loadRequested_ = loadRequested_ || canGoForward();
    page_->triggerAction(QWebEnginePage::Forward);
}

void EngineWebView::stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}

void EngineWebView::reload() {
    loadRequested_ = true;
    page_->triggerAction(QWebEnginePage::Reload);
}

bool EngineWebView::canGoBack() const {
    return page_->history()->canGoBack();
}

bool EngineWebView::canGoForward() const {
    return page_->history()->canGoForward();
}

QUrl EngineWebView::url() const {
    return page_->url();
}

QString EngineWebView::title() const {
    return page_->title();
}

bool EngineWebView::waitUntilInteractive() {
    // The end of the load: until the new document commits, the engine still answers with the
    // one being left, and it tells no earlier moment that surely belongs to the new one.
    QElapsedTimer waited;
    waited.start();
    const QPointer<QWebEngineView> alive(view_);
    while (loadRequested_ || page_->isLoading()) {
        if (waited.elapsed() > PageReadyTimeoutMs) return false;
        QEventLoop loop;
        QTimer::singleShot(ReadyPollIntervalMs, &loop, &QEventLoop::quit);
        loop.exec();
        // The page may have been left meanwhile, and this view with it.
        if (!alive) return false;
    }
    return true;
}

WebScriptResult EngineWebView::runScript(const QString& code) {
    // Indirect eval runs the code in the window's global scope, as the page's own scripts
    // run; the wrapper turns an exception into its text.
    const QString wrapped =
        QStringLiteral("(function(){try{var v=(0,eval)(%1);return ['ok',v===undefined||v===null?"
                       "'':String(v)];}catch(e){return ['error',String(e)];}})()")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{code}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    auto result = std::make_shared<WebScriptResult>();
    const bool answered = waitFor([&](auto done) {
        page_->runJavaScript(wrapped, [result, done](const QVariant& value) {
            const QVariantList answer = value.toList();
            if (answer.size() == 2) {
                result->succeeded = answer[0].toString() == QLatin1String("ok");
                (result->succeeded ? result->value : result->error) = answer[1].toString();
            } else {
                result->error = QStringLiteral("The page did not run the script.");
            }
            done();
        });
    });
    if (!answered) return {false, {}, QStringLiteral("The page did not answer in time.")};
    return *result;
}

WebScriptResult EngineWebView::documentHtml() {
    auto html = std::make_shared<QString>();
    const bool answered = waitFor([&](auto done) {
        page_->toHtml([html, done](const QString& text) {
            *html = text;
            done();
        });
    });
    if (!answered) return {false, {}, QStringLiteral("The page did not answer in time.")};
    return {true, *html, {}};
}

bool EngineWebView::printToPdf(const QString& path, QString& error) {
    auto written = std::make_shared<bool>(false);
    const bool answered = waitFor([&](auto done) {
        QObject::connect(
            page_, &QWebEnginePage::pdfPrintingFinished, view_,
            [written, done](const QString&, bool success) {
                *written = success;
                done();
            },
            Qt::SingleShotConnection);
        page_->printToPdf(path);
    });
    if (answered && *written) return true;
    error = QStringLiteral("The page could not be printed to ") + path;
    return false;
}

bool EngineWebView::printerAvailable() const {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool EngineWebView::printAndWait(const std::shared_ptr<QPrinter>& printer) {
    // The engine prints into it after the waiting may have given up: it lives until then.
    auto printed = std::make_shared<bool>(false);
    const bool answered = waitFor([&](auto done) {
        QObject::connect(
            view_, &QWebEngineView::printFinished, view_,
            [printed, printer, done](bool success) {
                *printed = success;
                done();
            },
            Qt::SingleShotConnection);
        view_->print(printer.get());
    });
    return answered && *printed;
}

bool EngineWebView::printOnPrinter(bool prompt, QString& error) {
    auto printer = std::make_shared<QPrinter>();
    if (prompt) {
        QPrintDialog dialog(printer.get(), view_);
        if (dialog.exec() != QDialog::Accepted) return true;
    }
    if (printAndWait(printer)) return true;
    error = QStringLiteral("The page could not be printed.");
    return false;
}

bool EngineWebView::printPreview(QString& error) {
    auto printer = std::make_shared<QPrinter>();
    QPrintPreviewDialog dialog(printer.get(), view_);
    bool failed = false;
    // The dialog asks for the pages again whenever its settings change, and draws what the
    // printer received when the request returns: the engine's printing is waited for.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this, &printer, &failed](QPrinter* target) {
                         // The target is the dialog's printer: held, not owned.
                         failed = !printAndWait(std::shared_ptr<QPrinter>(printer, target));
                     });
    dialog.exec();
    if (!failed) return true;
    error = QStringLiteral("The page could not be shown as printed.");
    return false;
}

bool EngineWebView::chooseFilesAt(QPointF point, const QStringList& files) {
    // The engine draws into a child widget that takes the mouse; before its first page it has
    // none.
    QWidget* surface = view_->focusProxy();
    if (!surface) return false;
    const QPointF at = point * page_->zoomFactor();
    const bool chosen = waitFor(
        [&](auto done) {
            page_->answerNextFileChooser(files, done);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, surface->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &click);
            }
        },
        FileChooserTimeoutMs);
    if (!chosen) page_->forgetFileChooserAnswer();
    return chosen;
}

void EngineWebView::findText(const QString& text) {
    page_->findText(text);
}

void EngineWebView::setScrollBarsShown(bool shown) {
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
}

void EngineWebView::setContextMenuAllowed(bool allowed) {
    view_->setContextMenuPolicy(allowed ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void EngineWebView::setSilent(bool silent) {
    page_->setSilent(silent);
}

} // namespace tomelet
