#include "engine/VariableStore.h"
#include "objects/FindObject.h"
#include "objects/TTomeletWebBrowser.h"
#include "package/Package.h"
#include "services/Messages.h"
#include "tests/browser/LoopbackHttpServer.h"
#include "tests/package/PackageFixture.h"
#include "tests/shell/ScriptedWindowFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tomelet::testing {
namespace {

// Page One shows the embedded help page, with a picture beside it in a folder the package
// does not have, a script link and a form; a second browser without enhanced security; page
// Two has a browser that never shows.
constexpr std::string_view Publication =
    "TITLE=My Book\nSCREENWIDTH=800\nSCREENHEIGHT=600\nSHOWERRORS=No\n"
    "SUBROUTINEACTION=:Refused\xB6LoadVariables \"vars.txt\"\xB6SetVar \"[Sub]\" \"ran on\"\n"
    "NEWPAGE=One\n"
    "OBJECTTYPE=14\nNAME=Web\nX=0\nY=0\nW=500\nH=400\nFILENAME=help.htm\nURLVARNAME=Url\n"
    "TITLEVARNAME=Title\nNAVCOMPACTION=SetVar \"[Loads]\" \"[Loads]+1\"\n"
    "OBJACTION=SetVar \"[Before]\" \"[Before][Url];\"\n"
    "OBJECTTYPE=14\nNAME=Open\nX=500\nY=0\nW=300\nH=300\nENHSECURITY=No\nFILENAME=about:blank\n"
    "NEWPAGE=Two\n"
    "OBJECTTYPE=14\nNAME=Hidden\nX=0\nY=0\nW=100\nH=100\nFILENAME=help.htm\n";

const std::string HelpPage =
    "<html><head><title>Help</title></head><body>"
    "<img id=logo src=\"img/logo.gif\">"
    "<a id=link href=\"tomelet:SetVar%20%22[Linked]%22%20%22yes%22\">run</a>"
    "<a id=titled href=\"mybook:SetVar%20%22[Titled]%22%20%22yes%22\">title</a>"
    "<form name=f><input name=w id=w value=start></form>"
    "</body></html>";

class BrowserTest : public ScriptedWindowFixture {
protected:
    BrowserTest() {
        const std::filesystem::path packageFile = folder_ / "book.pkg";
        writePackage(packageFile, {stored("help.htm", HelpPage),
                                   stored("logo.gif", pngBytes(QSize(16, 12), Qt::red)),
                                   stored("secret.txt", "embedded secret")});
        EXPECT_TRUE(succeeded(Package::instance().OpenPackage(packageFile)));
        createScriptedWindow(Publication);
        showAndStart();
    }
    ~BrowserTest() override { Package::instance().ClosePackage(false); }

    TTomeletWebBrowser& browser(std::string_view name) {
        return dynamic_cast<TTomeletWebBrowser&>(*FindObject(window_->pageList(), {}, name).object);
    }
    // A page's answer, through the commands a publication has.
    std::string pageValue(std::string_view object, std::string_view expression) {
        run("BrowserExecScript \"" + std::string(object) +
            "\" \"document.getElementById('w').value = " + std::string(expression) +
            "\" \"JavaScript\"\nBrowserGetElement \"" + std::string(object) +
            "\" \"w\" \"[Answer]\"");
        EXPECT_EQ(variable("LastError"), "");
        return variable("Answer");
    }
    bool waitFor(const std::function<bool()>& done) { return processUntil(done, 20000); }
    bool loaded(std::string_view name) {
        return waitFor(
            [&] { return browser(name).view() && !browser(name).view()->title().isEmpty(); });
    }
};

TEST_F(BrowserTest, EmbeddedPageShowsWithItsPictureAndItsLinksRunScripts) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; })) << browser("Web").engineError();
    EXPECT_EQ(variable("Url"), "help.htm");
    EXPECT_EQ(variable("Title"), "Help");
    EXPECT_EQ(browser("Web").URL(), "tomelet-ie:help.htm");
    EXPECT_EQ(pageValue("Web", "document.images.item(0).naturalWidth"), "16");
    // Showing the page runs no BeforeAction; later navigations do.
    EXPECT_EQ(variable("Before"), "");

    run("BrowserExecScript \"Web\" \"document.getElementById('link').click()\" \"\"");
    EXPECT_TRUE(waitFor([&] { return variable("Linked") == "yes"; }));
    run("BrowserExecScript \"Web\" \"document.getElementById('titled').click()\" \"\"");
    EXPECT_TRUE(waitFor([&] { return variable("Titled") == "yes"; }));
    // The link was cancelled: the page stayed.
    EXPECT_EQ(variable("Loads"), "1");
    EXPECT_EQ(pageValue("Web", "location.href"), "tomelet-ie:help.htm");
}

// Texts of script lines that reach a page unchanged: "[" and "]" would be variables, and a
// double quote ends the argument.
std::string literal(std::string text) {
    std::string result;
    for (const char character : text) {
        if (character == '[')
            result += "[#91]";
        else if (character == ']')
            result += "[#93]";
        else if (character == '"')
            result += "[#34]";
        else
            result += character;
    }
    return result;
}

TEST_F(BrowserTest, PageScriptsReadAndSetVariablesAndRunActionsThroughTheExternalObject) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    run("SetVar \"[Name]\" \"Ada\"");
    EXPECT_EQ(pageValue("Web", literal("window.external.tlGetVar('[Name]') + '/' + "
                                       "window.external.tlGetVar('Name')")),
              "Ada/Ada");
    pageValue("Web", "window.external.tlSetVar('Back', 'from the page')");
    EXPECT_EQ(variable("Back"), "from the page");
    // The action is posted: it runs once the page's call has returned.
    EXPECT_EQ(pageValue("Web", literal("window.external.tlExecAction('SetVar \"[Ran]\" \"yes\"')")),
              "true");
    EXPECT_TRUE(waitFor([&] { return variable("Ran") == "yes"; }));
    // A failure reaches the page script as an exception, not [LastError].
    EXPECT_EQ(pageValue("Web", "(function(){try{window.external.tlGetVar('');return 'no'}"
                               "catch(e){return 'thrown'}})()"),
              "thrown");
}

TEST_F(BrowserTest, WebPagesCannotRunRefusedCommandsHoweverTheyStartThem) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    ASSERT_TRUE(waitFor([&] { return browser("Open").view() != nullptr; }));
    const std::string secret = (folder_ / "secret.txt").string();
    writeFile(secret, "a secret on disk");
    const std::string written = (folder_ / "out.txt").string();
    const struct {
        std::string action;
        const char* refused;
    } cases[] = {
        {"Run \"true\" \"\" \"\"", "Run"},
        {"FileWrite \"" + written + "\" \"1\" \"x\"", "FileWrite"},
        {"PlayAction \"FileToVar [#34]" + secret + "[#34] [#34]v[#34]\"", "FileToVar"},
        {"GoSub \"Refused\"", "LoadVariables"},
        {"FileRename \"" + secret + "\" \"" + written + "\"", "FileRename"},
        {"MCICommand \"open\"", "MCICommand"},
        {"InternetGet \"http://127.0.0.1:9/\" \"[v]\" \"\"", "InternetGet"},
        {"StrRegexPos \"a\" \"" + secret + "\" \"[v]\"", "StrRegexPos"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.action);
        const std::string& action = test.action;
        run("SetVar \"[LastError]\" \"\"");
        run("BrowserExecScript \"Web\" \"" +
            literal("window.external.tlExecAction(" +
                    QJsonDocument(QJsonArray{QString::fromStdString(action)})
                        .toJson(QJsonDocument::Compact)
                        .mid(1)
                        .chopped(1)
                        .toStdString() +
                    ")") +
            "\" \"\"");
        const std::string refusal = "The " + std::string(test.refused) +
                                    " action cannot originate from a Web Browser link.";
        EXPECT_TRUE(waitFor([&] {
            return variable("LastError").find(refusal) != std::string::npos;
        })) << variable("LastError");
    }
    EXPECT_EQ(variable("Sub"), "");
    EXPECT_EQ(readFile(secret), "a secret on disk");
    EXPECT_FALSE(std::filesystem::exists(written));

    // Without enhanced security the page's actions run as the publication's own.
    run("BrowserExecScript \"Open\" \"" +
        literal("window.external.tlExecAction('GoSub \"Refused\"')") + "\" \"\"");
    EXPECT_TRUE(waitFor([&] { return variable("Sub") == "ran on"; }));
}

} // namespace
} // namespace tomelet::testing
