// A page from the web, shown by a browser object with enhanced security, reaches nothing
// outside the page: not other programs, not the user's files, not the browsers that trust
// their pages, not the variables that hold credentials. The publication's own scripts that
// its requests set off (a page change) stay the author's.

#include "tests/browser/LoopbackHttpServer.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/QtTestApplication.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tomelet::testing {
namespace {

// Page One has a browser with enhanced security and one without; the scripts of the page
// change to Three read a file, as the author's scripts may.
constexpr std::string_view RemotePublication =
    "TITLE=My Book\nSCREENWIDTH=800\nSCREENHEIGHT=600\nSHOWERRORS=No\n"
    "PAGECHANGEACTION=If \"[PageChangeName]\" \"=\" \"Three\"\xB6"
    "FileToVar \"[Secret]\" \"[ChangeRead]\"\xB6"
    "EndIf\n"
    "SUBROUTINEACTION=:EnterSub\xB6"
    "FileToVar \"[Secret]\" \"[SubRead]\"\xB6"
    "Return\xB6"
    ":SetAgent\xB6"
    "SetVar \"[HTTPAgent]\" \"from the page\"\n"
    "NEWPAGE=One\n"
    "PGEXITACTION=FileToVar \"[Secret]\" \"[ExitRead]\"\n"
    "OBJECTTYPE=14\nNAME=Web\nX=0\nY=0\nW=400\nH=300\nFILENAME=about:blank\nTITLEVARNAME=Title\n"
    "NAVCOMPACTION=SetVar \"[Loads]\" \"[Loads]+1\"\n"
    "OBJECTTYPE=14\nNAME=Open\nX=400\nY=0\nW=300\nH=300\nENHSECURITY=No\nFILENAME=about:blank\n"
    "TITLEVARNAME=OpenTitle\n"
    "NEWPAGE=Two\n"
    "NEWPAGE=Three\n"
    "PGENTERACTION=FileToVar \"[Secret]\" \"[EnterRead]\"\xB6GoSub \"EnterSub\"\n";

// The remote page: a form with a file input, script links, and pictures it may not load.
QByteArray remotePage(const std::filesystem::path& picture) {
    return QByteArray("<title>Remote</title><form name=f><input id=w name=w value=start>"
                      "<input type=file name=upload></form>"
                      "<a id=goto href=\"tomelet:GotoPage%20%22Three%22\">go</a>"
                      "<a id=close href=\"tomelet:CloseApp%20%22nothing%22%20%22%22\">close</a>"
                      "<img id=embedded src=\"tomelet-ie:logo.gif\"><img id=disk src=\"") +
           QUrl::fromLocalFile(QString::fromStdString(picture.string())).toEncoded() + "\">";
}

class WebPageRestrictionsTest : public BrowserTest {
protected:
    WebPageRestrictionsTest() : BrowserTest(RemotePublication) {
        writeFile(secret_, "on disk");
        writeFile(picture_, pngBytes(QSize(8, 8), Qt::blue));
        run("SetVar \"[Secret]\" \"" + secret_.string() + "\"");
        run("SetVar \"[MailUserPassword]\" \"hunter2\"\nSetVar \"[MailServer]\" \"mail.local\"\n"
            "SetVar \"[HTTPAgent]\" \"Player\"");
    }

    // Shows the remote page in `browser` and waits until it is there.
    void showRemotePage(std::string_view browser, const char* titleVariable) {
        run("SetVar \"[" + std::string(titleVariable) + "]\" \"\"\nBrowserGoTo \"" +
            std::string(browser) + "\" \"" + server_.url("/page").toStdString() + "\"");
        ASSERT_TRUE(waitFor([&] { return variable(titleVariable) == "Remote"; }))
            << variable(titleVariable);
    }
    // The remote page's own script calls window.external.tlExecAction with `action`.
    void execFromPage(const std::string& action) {
        const std::string quoted = QJsonDocument(QJsonArray{QString::fromStdString(action)})
                                       .toJson(QJsonDocument::Compact)
                                       .mid(1)
                                       .chopped(1)
                                       .toStdString();
        run("BrowserExecScript \"Web\" \"" +
            literal("window.external.tlExecAction(" + quoted + ")") + "\" \"\"");
    }
    bool refused(std::string_view command) {
        const std::string refusal =
            "The " + std::string(command) + " action cannot originate from a Web Browser link.";
        return waitFor([&] { return variable("LastError").find(refusal) != std::string::npos; });
    }

    const std::filesystem::path secret_ = folder_ / "secret-on-disk.txt";
    const std::filesystem::path picture_ = folder_ / "disk.png";
    LoopbackHttpServer server_{
        {{"/page", remotePage(picture_)}, {"/other", "<title>Other</title>"}}};
};

TEST_F(WebPageRestrictionsTest, EveryRouteOutOfTheRemotePageIsRefused) {
    ASSERT_TRUE(server_.listening());
    showRemotePage("Open", "OpenTitle");
    showRemotePage("Web", "Title");
    const std::string other = server_.url("/other").toStdString();
    const struct {
        std::string action;
        const char* refused;
    } cases[] = {
        // Other programs and their windows.
        {"CloseApp \"nothing\" \"\"", "CloseApp"},
        {"SendMenuCommand \"nothing\" \"File\"", "SendMenuCommand"},
        {"DropFile \"nothing\" \"" + secret_.string() + "\"", "DropFile"},
        {"BringAppToFront \"nothing\"", "BringAppToFront"},
        // A browser that trusts its pages.
        {"BrowserGoTo \"Open\" \"" + other + "\"", "BrowserGoTo"},
        {"BrowserExecScript \"Open\" \"1\" \"\"", "BrowserExecScript"},
        // The user's files, into a browser, a file input or the system's "open".
        {"BrowserGoTo \"Web\" \"file://" + secret_.string() + "\"", "BrowserGoTo"},
        {"SetObjectFileName \"Web\" \"" + secret_.string() + "\"", "SetObjectFileName"},
        {"BrowserLoadFromStr \"Web\" \"<img src=file://" + picture_.string() + ">\"",
         "BrowserLoadFromStr"},
        {"BrowserSetElement \"Web\" \"upload\" \"" + secret_.string() + "\"", "BrowserSetElement"},
        {"InternetLink \"file://" + secret_.string() + "\"", "InternetLink"},
        {"InternetLink \"" + secret_.string() + "\"", "InternetLink"},
        {"FileList \"" + folder_.path().string() + "\" \"*\" \"[Listed]\"", "FileList"},
        // The variables that hold credentials or decide where data goes, also through the
        // runs the page's run starts.
        {"SetVar \"[Leak]\" \"[MailUserPassword]\"", "SetVar"},
        {"SetVar \"[MailServer]\" \"evil.example\"", "SetVar"},
        {"PlayAction \"SetVar [#34][#91]HTTPAgent[#93][#34] [#34]from the page[#34]\"", "SetVar"},
        {"GoSub \"SetAgent\"", "SetVar"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.action);
        run("SetVar \"[LastError]\" \"\"");
        execFromPage(test.action);
        EXPECT_TRUE(refused(test.refused)) << variable("LastError");
    }
    // A script link of the page takes the same way.
    run("SetVar \"[LastError]\" \"\"\n"
        "BrowserExecScript \"Web\" \"document.getElementById('close').click()\" \"\"");
    EXPECT_TRUE(refused("CloseApp")) << variable("LastError");

    EXPECT_EQ(variable("Leak"), "");
    EXPECT_EQ(variable("Listed"), "");
    EXPECT_EQ(variable("MailServer"), "mail.local");
    EXPECT_EQ(variable("HTTPAgent"), "Player");
    EXPECT_EQ(variable("OpenTitle"), "Remote");
    EXPECT_EQ(browser("Web").view()->url(), server_.url("/page"));
    run("BrowserGetElement \"Web\" \"upload\" \"[Upload]\"");
    EXPECT_EQ(variable("Upload"), "");
    // What pages may do still works: another web page, a page's own form.
    run("SetVar \"[LastError]\" \"\"");
    execFromPage("BrowserSetElement \"Web\" \"w\" \"set by the page\"");
    EXPECT_TRUE(
        waitFor([&] { return pageValue("Web", "document.forms.f.w.value") == "set by the page"; }));
    execFromPage("BrowserGoTo \"Web\" \"" + other + "\"");
    EXPECT_TRUE(waitFor([&] { return variable("Title") == "Other"; })) << variable("LastError");
}

TEST_F(WebPageRestrictionsTest, TheExternalObjectKeepsCredentialsFromThePage) {
    ASSERT_TRUE(server_.listening());
    showRemotePage("Web", "Title");
    showRemotePage("Open", "OpenTitle");
    run("SetVar \"[Name]\" \"Ada\"");
    const auto attempt = [&](std::string_view browser, const std::string& call) {
        return pageValue(browser,
                         literal("(function(){try{return 'gave ' + window.external." + call +
                                 "}catch(e){return e.number + ' ' + e.message}})()"));
    };
    const std::string refusedGet =
        "-7 The tlGetVar action cannot originate from a Web Browser link.";
    const std::string refusedSet =
        "-7 The tlSetVar action cannot originate from a Web Browser link.";
    EXPECT_EQ(attempt("Web", "tlGetVar('MailUserPassword')"), refusedGet);
    EXPECT_EQ(attempt("Web", "tlGetVar('[httpagent]')"), refusedGet);
    EXPECT_EQ(attempt("Web", "tlGetVar('Clipboard')"), refusedGet);
    EXPECT_EQ(attempt("Web", "tlSetVar('MailServer', 'evil.example')"), refusedSet);
    EXPECT_EQ(attempt("Web", "tlSetVar('HTTPReferrer', 'evil')"), refusedSet);
    EXPECT_EQ(attempt("Web", "tlGetVar('Name')"), "gave Ada");
    EXPECT_EQ(variable("MailServer"), "mail.local");
    EXPECT_EQ(variable("HTTPReferrer"), "");
    // A browser without enhanced security trusts its pages with everything.
    EXPECT_EQ(attempt("Open", "tlGetVar('MailUserPassword')"), "gave hunter2");
}

TEST_F(WebPageRestrictionsTest, RemotePagesLoadNeitherThePackagesFilesNorFilesOnDisk) {
    ASSERT_TRUE(server_.listening());
    showRemotePage("Web", "Title");
    EXPECT_EQ(pageValue("Web", "document.getElementById('embedded').naturalWidth"), "0");
    EXPECT_EQ(pageValue("Web", "document.getElementById('disk').naturalWidth"), "0");
    // The package's own pages keep their pictures.
    run("BrowserGoTo \"Web\" \"help.htm\"");
    ASSERT_TRUE(waitFor([&] { return variable("Title") == "Help"; }));
    EXPECT_EQ(pageValue("Web", "document.images.item(0).naturalWidth"), "16");
}

// The scripts a page change runs are the publication's own, whoever asked for the change.
TEST_F(WebPageRestrictionsTest, APageChangeAskedForByAPageRunsTheAuthorsScriptsUnrestricted) {
    ASSERT_TRUE(server_.listening());
    const auto expectScriptsRan = [&] {
        for (const char* name : {"ChangeRead", "ExitRead", "EnterRead", "SubRead"})
            EXPECT_EQ(variable(name), "on disk") << name;
        EXPECT_EQ(variable("LastError").find("cannot originate"), std::string::npos)
            << variable("LastError");
    };
    showRemotePage("Web", "Title");
    run("BrowserExecScript \"Web\" \"document.getElementById('goto').click()\" \"\"");
    ASSERT_TRUE(waitFor([&] { return page() == 3; }));
    expectScriptsRan();

    run("SetVar \"[ChangeRead]\" \"\"\nSetVar \"[ExitRead]\" \"\"\nSetVar \"[EnterRead]\" \"\"\n"
        "SetVar \"[SubRead]\" \"\"\nSetVar \"[Title]\" \"\"\nGotoPage \"One\"");
    ASSERT_TRUE(waitFor([&] { return variable("Title") == "Remote"; }));
    execFromPage("GotoPage \"Three\"");
    ASSERT_TRUE(waitFor([&] { return page() == 3; }));
    expectScriptsRan();
}

} // namespace
} // namespace tomelet::testing
