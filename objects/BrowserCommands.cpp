#include "objects/BrowserCommands.h"

#include "engine/BooleanWords.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptErrors.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "objects/BrowserElementScript.h"
#include "objects/PlayerText.h"
#include "objects/TTomeletWebBrowser.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "services/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace tomelet {
namespace {

const std::string& argument(const CommandCall& call, int number) {
    return call.arguments.values[static_cast<std::size_t>(number - 1)];
}

// The view of a shown browser; none after reporting that the page is not shown.
WebView* viewOrReport(CommandCall& call, TTomeletWebBrowser& browser) {
    if (WebView* view = browser.view()) return view;
    call.variables.SetLastError(browser.engineError().empty()
                                    ? GetMessageText(MessageId::NeedsVisibleObject)
                                    : browser.engineError());
    return nullptr;
}

// Scripts act on the page being loaded, not on the one it replaces. The page may be left
// while they wait, taking its view along.
WebView* readyViewOrReport(CommandCall& call, TTomeletWebBrowser& browser) {
    WebView* view = viewOrReport(call, browser);
    if (!view) return nullptr;
    view->waitUntilInteractive();
    return viewOrReport(call, browser);
}

// "|" stands for a line break in scripts' texts.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string result;
    for (const char character : text) {
        if (character == '|')
            result += lineBreak;
        else
            result += character;
    }
    return result;
}

void execScript(CommandCall& call, TTomeletWebBrowser& browser) {
    WebView* view = readyViewOrReport(call, browser);
    if (!view) return;
    const std::string& language = argument(call, 3);
    if (!language.empty() && !equalsIgnoreCase(language, "JavaScript") &&
        !equalsIgnoreCase(language, "JScript")) {
        call.variables.SetLastError("This script language is not supported on this platform.");
        return;
    }
    const WebScriptResult result =
        view->runScript(toQString(withLineBreaks(argument(call, 2), "\n")));
    if (!result.succeeded) call.variables.SetLastError(fromQString(result.error));
}

void element(CommandCall& call, TTomeletWebBrowser& browser, bool setting) {
    WebView* view = readyViewOrReport(call, browser);
    if (!view) return;
    const std::string& path = argument(call, 2);
    // A web page's own run may not hand one of the user's files to any input. Refused before
    // the page is asked what the element is: the page may still be inside the call that
    // started this run, and would answer only once the wait has given up.
    if (setting && (call.run.flags() & RunFromWebBrowser) && !argument(call, 3).empty() &&
        QFileInfo::exists(QString::fromStdString(resolvePublicationPath(argument(call, 3))))) {
        call.run.ReportError(RefusedForWebBrowserCode, call.command.name);
        return;
    }
    const QString value = toQString(argument(call, 3));
    const WebScriptResult result = view->runScript(
        elementScript(path, setting ? &value : nullptr, isTrueWord(argument(call, 3))));
    if (!result.succeeded) {
        call.variables.SetLastError(fromQString(result.error));
        return;
    }
    const QJsonArray answer = QJsonDocument::fromJson(result.value.toUtf8()).array();
    if (answer.isEmpty() || answer[0].toString() != QLatin1String("ok")) {
        call.variables.SetLastError("\"" + path + "\"||" +
                                    GetMessageText(MessageId::ElementDoesNotExist));
        return;
    }
    // A file input takes its file as the user gives it: through the chooser a click opens.
    if (const QJsonArray point = answer.at(2).toArray(); setting && point.size() == 2) {
        // A web page would have the user's file sent wherever its form goes.
        if (call.run.flags() & RunFromWebBrowser) {
            call.run.ReportError(RefusedForWebBrowserCode, call.command.name);
            return;
        }
        const QString file = QString::fromStdString(resolvePublicationPath(argument(call, 3)));
        if (!view->chooseFilesAt(QPointF(point[0].toDouble(), point[1].toDouble()), {file}))
            call.variables.SetLastError("\"" + path +
                                        "\"||The page did not open its file chooser.");
        return;
    }
    if (!setting) call.variables.SetVariable(argument(call, 3), fromQString(answer[1].toString()));
}

void exportHtml(CommandCall& call, TTomeletWebBrowser& browser) {
    WebView* view = viewOrReport(call, browser);
    if (!view) return;
    const WebScriptResult html = view->documentHtml();
    if (!html.succeeded) {
        call.variables.SetLastError(fromQString(html.error));
        return;
    }
    call.variables.SetVariable(argument(call, 2), fromQString(html.value));
}

// Without a printer the page goes into a PDF file in the user's documents, named after the
// object, so that printing still gives something the user can print later.
void print(CommandCall& call, TTomeletWebBrowser& browser) {
    WebView* view = viewOrReport(call, browser);
    if (!view) return;
    const std::string& mode = call.arguments.count >= 2 ? argument(call, 2) : std::string();
    const bool prompt = !browser.SilentMode() && !containsIgnoreCase(mode, "NoPrompt");
    QString error;
    if (equalsIgnoreCase(mode, "PrintPreview")) {
        if (!view->printPreview(error)) call.variables.SetLastError(fromQString(error));
        return;
    }
    if (!view->printerAvailable()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
        if (!view->printToPdf(folder + QLatin1Char('/') + toQString(browser.name()) +
                                  QStringLiteral(".pdf"),
                              error))
            call.variables.SetLastError(fromQString(error));
        return;
    }
    if (!view->printOnPrinter(prompt, error)) call.variables.SetLastError(fromQString(error));
}

void find(CommandCall& call, TTomeletWebBrowser& browser) {
    WebView* view = viewOrReport(call, browser);
    if (!view) return;
    bool accepted = false;
    const QString text =
        QInputDialog::getText(view->widget(), QStringLiteral("Find"), QStringLiteral("Find what:"),
                              QLineEdit::Normal, QString(), &accepted);
    if (accepted) view->findText(text);
}

} // namespace

bool isBrowserCommand(CommandId id) {
    switch (id) {
    case CommandId::BrowserGoTo:
    case CommandId::BrowserBack:
    case CommandId::BrowserForward:
    case CommandId::BrowserHome:
    case CommandId::BrowserSearch:
    case CommandId::BrowserPrint:
    case CommandId::BrowserStop:
    case CommandId::BrowserExport:
    case CommandId::BrowserFind:
    case CommandId::BrowserLoadFromStr:
    case CommandId::BrowserExecScript:
    case CommandId::BrowserGetElement:
    case CommandId::BrowserSetElement:
        return true;
    default:
        return false;
    }
}

bool refusedToWebPages(const CommandCall& call, const TTomeletObj& object) {
    const auto* browser = dynamic_cast<const TTomeletWebBrowser*>(&object);
    if (!browser) return false;
    if (!browser->EnhancedSecurity()) return true;
    switch (static_cast<CommandId>(call.command.id)) {
    case CommandId::BrowserGoTo:
    case CommandId::SetObjectFileName:
        return !browser->leadsToWebPage(argument(call, 2));
    case CommandId::BrowserLoadFromStr:
        // The text becomes a page of the player's own, which may load the user's files.
        return true;
    case CommandId::BrowserExecScript:
    case CommandId::BrowserExport:
    case CommandId::BrowserGetElement:
    case CommandId::BrowserSetElement:
        return browser->showsFileOnDisk();
    default:
        return false;
    }
}

void runBrowserCommand(CommandCall& call, TTomeletObj& object) {
    auto* browser = dynamic_cast<TTomeletWebBrowser*>(&object);
    if (!browser) return;
    WebView* view = browser->view();
    switch (static_cast<CommandId>(call.command.id)) {
    case CommandId::BrowserGoTo:
        browser->setURL(argument(call, 2));
        return;
    case CommandId::BrowserBack:
        if (view) view->back();
        return;
    case CommandId::BrowserForward:
        if (view) view->forward();
        return;
    case CommandId::BrowserStop:
        if (view) view->stop();
        return;
    case CommandId::BrowserHome:
        // The system's home page is the publication's own start address here.
        browser->goHome();
        return;
    case CommandId::BrowserSearch:
        browser->goSearch();
        return;
    case CommandId::BrowserPrint:
        print(call, *browser);
        return;
    case CommandId::BrowserExport:
        exportHtml(call, *browser);
        return;
    case CommandId::BrowserFind:
        find(call, *browser);
        return;
    case CommandId::BrowserLoadFromStr:
        browser->loadHtml(withLineBreaks(argument(call, 2), "\r\n"));
        return;
    case CommandId::BrowserExecScript:
        execScript(call, *browser);
        return;
    case CommandId::BrowserGetElement:
        element(call, *browser, false);
        return;
    case CommandId::BrowserSetElement:
        element(call, *browser, true);
        return;
    default:
        return;
    }
}

} // namespace tomelet
