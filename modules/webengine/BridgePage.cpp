/*
 * Gives a browser object's page its behaviour. Navigation requests and new windows go to
 * `WebViewEvents`, alerts, confirms and prompts are suppressed in silent mode, and a file chooser
 * can be answered ahead of time. External calls arrive as prompt messages that start with
 * `CallMarker` and carry a JSON array [method, first, second]. The reply goes back as the prompt's
 * text, either ["ok", value] or ["error", text, number], and the injected script parses it.
 */
#include "modules/webengine/BridgePage.h"

#include "modules/webengine/EngineWebView.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tomelet {
namespace {

// Starts the prompt text of an external call; no page asks its user a question like it.
const QString CallMarker = QStringLiteral("\x01tomelet-external\x01");

} // namespace

// A missing second argument is sent as "", and `tlExecAction` is true only when the answer text is
// "true". If `defineProperty` throws, the object is assigned to `window.external` directly.
QString externalObjectScript() {
    return QStringLiteral(R"((function () {
  var marker = "\u0001tomelet-external\u0001";
  function call(method, first, second) {
    var answer = window.prompt(marker + JSON.stringify([method, String(first),
        second === undefined ? "" : String(second)]), "");
    if (answer === null) throw new Error("The publication did not answer " + method + ".");
    var result = JSON.parse(answer);
    if (result[0] !== "ok") {
      var error = new Error(result[1]);
      if (result[2]) error.number = result[2];
      throw error;
    }
    return result[1];
  }
  var external = {
    tlExecAction: function (action) { return call("tlExecAction", action) === "true"; },
    tlGetVar: function (name) { return call("tlGetVar", name); },
    tlSetVar: function (name, value) { call("tlSetVar", name, value); }
  };
  try {
    Object.defineProperty(window, "external", { value: external, configurable: true });
  } catch (error) {
    window.external = external;
  }
})();)");
}

BridgePage::BridgePage(QWebEngineProfile* profile, WebViewEvents& events, QObject* parent)
    : QWebEnginePage(profile, parent), events_(events) {}

QWebEnginePage* BridgePage::createWindow(WebWindowType) {
    // Every view of the run comes from this module.
    auto* view = static_cast<EngineWebView*>(events_.newWindowRequested());
    // A null view from the events refuses the new window.
    return view ? view->page() : nullptr;
}

void BridgePage::answerNextFileChooser(const QStringList& files, std::function<void()> chosen) {
    // A new answer replaces any pending one.
    filesToChoose_ = files;
    filesChosen_ = std::move(chosen);
}

void BridgePage::forgetFileChooserAnswer() {
    filesToChoose_.reset();
    filesChosen_ = nullptr;
}

QStringList BridgePage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                    const QStringList& acceptedMimeTypes) {
    if (!filesToChoose_) return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    // The answer is taken out, so it serves one chooser only; the next one gets the engine's
    // normal dialog.
    QStringList files = *std::exchange(filesToChoose_, std::nullopt);
    // Example: in single-file mode, ["a", "b"] is cut to ["a"].
    if (mode != FileSelectOpenMultiple && files.size() > 1) files = files.mid(0, 1);
    // The callback is cleared before it runs, so it is called at most once.
    if (const auto chosen = std::exchange(filesChosen_, nullptr)) chosen();
    return files;
}

bool BridgePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return events_.acceptNavigation(url, isMainFrame);
}

void BridgePage::javaScriptAlert(const QUrl& origin, const QString& message) {
    if (!silent_) QWebEnginePage::javaScriptAlert(origin, message);
}

bool BridgePage::javaScriptConfirm(const QUrl& origin, const QString& message) {
    // In silent mode a confirm answers false without showing anything.
    return !silent_ && QWebEnginePage::javaScriptConfirm(origin, message);
}

bool BridgePage::javaScriptPrompt(const QUrl& origin, const QString& message,
                                  const QString& defaultValue, QString* result) {
    if (!message.startsWith(CallMarker)) {
        // In silent mode an ordinary prompt is treated as cancelled.
        return !silent_ && QWebEnginePage::javaScriptPrompt(origin, message, defaultValue, result);
    }
    const QJsonArray call =
        QJsonDocument::fromJson(message.mid(CallMarker.size()).toUtf8()).array();
    ExternalCallError error;
    QString answer;
    if (call.size() != 3)
        error.text = QStringLiteral("The call of the external object is not readable.");
    else
        answer =
            events_.externalCall(call[0].toString(), call[1].toString(), call[2].toString(), error);
    // Whether the reply is an error depends only on `error.text`; the script sets `error.number`
    // only when the number is truthy.
    const QJsonArray reply = error.text.isEmpty()
                                 ? QJsonArray{QStringLiteral("ok"), answer}
                                 : QJsonArray{QStringLiteral("error"), error.text, error.number};
    *result = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    // Returning true makes `window.prompt` return the reply text rather than null, which the
    // script would treat as no answer.
    return true;
}

} // namespace tomelet
