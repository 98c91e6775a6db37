#include "objects/browser/BrowserCommands.h"

#include "engine/BooleanWords.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptErrors.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "messages/NamedMessage.h"
#include "objects/browser/BrowserElementScript.h"
#include "objects/browser/TTomeletWebBrowser.h"
#include "objects/core/PlayerText.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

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
    call.variables.SetLastError(browser.playerError().empty()
                                    ? GetMessageText(MessageId::NeedsVisibleObject)
                                    : browser.playerError());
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
        call.variables.SetLastError(namedMessage(path, MessageId::ElementDoesNotExist));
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
            call.variables.SetLastError(
                namedMessage(path, "The page did not open its file chooser."));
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

void goTo(CommandCall& call, TTomeletWebBrowser& browser) {
    browser.setURL(argument(call, 2));
}

void back(CommandCall&, TTomeletWebBrowser& browser) {
    if (WebView* view = browser.view()) view->back();
}

void forward(CommandCall&, TTomeletWebBrowser& browser) {
    if (WebView* view = browser.view()) view->forward();
}

void stop(CommandCall&, TTomeletWebBrowser& browser) {
    if (WebView* view = browser.view()) view->stop();
}

// The system's home page is the publication's own start address here.
void home(CommandCall&, TTomeletWebBrowser& browser) {
    browser.goHome();
}

void search(CommandCall&, TTomeletWebBrowser& browser) {
    browser.goSearch();
}

void loadFromText(CommandCall& call, TTomeletWebBrowser& browser) {
    browser.loadHtml(withLineBreaks(argument(call, 2), "\r\n"));
}

void getElement(CommandCall& call, TTomeletWebBrowser& browser) {
    element(call, browser, false);
}

void setElement(CommandCall& call, TTomeletWebBrowser& browser) {
    element(call, browser, true);
}

struct BrowserCommandRow {
    using Target = TTomeletWebBrowser;
    CommandId id;
    void (*run)(CommandCall& call, TTomeletWebBrowser& browser);
    WebPageAccess forWebPages;
};

constexpr BrowserCommandRow BrowserRows[] = {
    {CommandId::BrowserGoTo, goTo, WebPageAccess::WebAddressOnly},
    {CommandId::BrowserBack, back, WebPageAccess::Open},
    {CommandId::BrowserForward, forward, WebPageAccess::Open},
    {CommandId::BrowserHome, home, WebPageAccess::Open},
    {CommandId::BrowserSearch, search, WebPageAccess::Open},
    {CommandId::BrowserPrint, print, WebPageAccess::Open},
    {CommandId::BrowserStop, stop, WebPageAccess::Open},
    {CommandId::BrowserExport, exportHtml, WebPageAccess::NotOnFilePage},
    {CommandId::BrowserFind, find, WebPageAccess::Open},
    // The text becomes a page of the player's own, which may load the user's files.
    {CommandId::BrowserLoadFromStr, loadFromText, WebPageAccess::Never},
    {CommandId::BrowserExecScript, execScript, WebPageAccess::NotOnFilePage},
    {CommandId::BrowserGetElement, getElement, WebPageAccess::NotOnFilePage},
    {CommandId::BrowserSetElement, setElement, WebPageAccess::NotOnFilePage},
};

} // namespace

const ObjectCommandFamily& browserCommands() {
    static constexpr ObjectCommandFamily family = familyOf<BrowserRows>();
    return family;
}

WebPageAccess webPageAccess(CommandId browserCommand) {
    for (const BrowserCommandRow& row : BrowserRows)
        if (row.id == browserCommand) return row.forWebPages;
    return WebPageAccess::Open;
}

bool refusedToWebPages(const CommandCall& call, const TTomeletObj& object, WebPageAccess access) {
    const auto* browser = dynamic_cast<const TTomeletWebBrowser*>(&object);
    if (!browser) return false;
    if (!browser->EnhancedSecurity()) return true;
    switch (access) {
    case WebPageAccess::Open:
        return false;
    case WebPageAccess::WebAddressOnly:
        return !browser->leadsToWebPage(argument(call, 2));
    case WebPageAccess::NotOnFilePage:
        return browser->showsFileOnDisk();
    case WebPageAccess::Never:
        return true;
    }
    return true;
}

} // namespace tomelet
