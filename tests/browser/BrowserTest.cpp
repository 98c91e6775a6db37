#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/browser/BrowserStatusBar.h"
#include "objects/browser/BrowserToolBar.h"
#include "objects/browser/TTomeletWebBrowser.h"
#include "objects/core/FindObject.h"
#include "package/Package.h"
#include "tests/browser/LoopbackHttpServer.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/BrowserFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

namespace tomelet::testing {
namespace {

TEST_F(BrowserTest, EmbeddedPageShowsWithItsPictureAndItsLinksRunScripts) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; })) << browser("Web").playerError();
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

TEST_F(BrowserTest, WebPagesNavigateBackAndForwardAndTheBeforeActionMayCancel) {
    LoopbackHttpServer server({{"/a", "<title>A</title>"},
                               {"/b", "<title>B</title><form><input id=w></form>"},
                               {"/c", "<title>C</title>"}});
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    const std::string a = server.url("/a").toStdString();
    const std::string b = server.url("/b").toStdString();
    const auto shows = [&](const std::string& url, const char* title) {
        return waitFor([&] { return variable("Url") == url && variable("Title") == title; });
    };
    run("BrowserGoTo \"Web\" \"" + a + "\"");
    ASSERT_TRUE(shows(a, "A"));
    // Back skips the entries a page added without the user's gesture (the engine's rule), so the
    // second page comes as a publication's script brings it.
    run("SetObjectFileName \"Web\" \"" + b + "\"");
    ASSERT_TRUE(shows(b, "B"));
    EXPECT_EQ(variable("Before"), a + ";" + b + ";");
    run("BrowserBack \"Web\"");
    EXPECT_TRUE(shows(a, "A"));
    run("BrowserForward \"Web\"");
    EXPECT_TRUE(shows(b, "B"));
    run("SetVar \"[Block]\" \"yes\"\nBrowserGoTo \"Web\" \"" + server.url("/c").toStdString() +
        "\"");
    processUntil([] { return false; }, 1000);
    EXPECT_EQ(variable("Title"), "B");
    run("SetVar \"[Block]\" \"no\"\nBrowserHome \"Web\"");
    EXPECT_TRUE(shows("help.htm", "Help"));
    run("GetObjectInfo \"Web\" \"FileName\" \"[Info]\"");
    EXPECT_EQ(variable("Info"), "tomelet-ie:help.htm");
}

TEST_F(BrowserTest, FormElementsTextPagesAndTheDocumentAnswerScripts) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    run("BrowserLoadFromStr \"Web\" \"<title>Form</title><form name=order>|"
        "<input type=checkbox name=box value=a checked><input type=checkbox name=box value=b "
        "checked>"
        "<input type=checkbox name=box value=c><input type=checkbox name=plain>|"
        "<input type=radio name=size value=s><input type=radio name=size value=m checked>|"
        "<select name=colour multiple><option>Red<option selected>Green<option>Blue</select>|"
        "<input name=city value=Paris></form>\"");
    ASSERT_TRUE(waitFor([&] { return variable("Title") == "Form"; }));
    const struct {
        const char* script;
        const char* variable;
        const char* value;
    } cases[] = {
        {"BrowserGetElement \"Web\" \"box\" \"[V]\"", "V", "a+b"},
        {"BrowserGetElement \"Web\" \" order : size \" \"[V]\"", "V", "m"},
        {"BrowserGetElement \"Web\" \"colour\" \"[V]\"", "V", "Green"},
        {"BrowserGetElement \"Web\" \"CITY\" \"[V]\"", "V", "Paris"},
        {"BrowserSetElement \"Web\" \"city\" \"Rome\"\nBrowserGetElement \"Web\" \"city\" \"[V]\"",
         "V", "Rome"},
        {"BrowserSetElement \"Web\" \"box\" \"c+a\"\nBrowserGetElement \"Web\" \"box\" \"[V]\"",
         "V", "a+c"},
        {"BrowserSetElement \"Web\" \"plain\" \"Yes\"\nBrowserGetElement \"Web\" \"plain\" \"[V]\"",
         "V", "Checked"},
        {"BrowserSetElement \"Web\" \"size\" \"s\"\nBrowserGetElement \"Web\" \"size\" \"[V]\"",
         "V", "s"},
        {"BrowserSetElement \"Web\" \"colour\" \"red|blue\"\n"
         "BrowserGetElement \"Web\" \"colour\" \"[V]\"",
         "V", "Red\rBlue"},
        {"BrowserGetElement \"Web\" \"other:city\" \"[V]\"", "LastError",
         "\"other:city\"||This element does not exist."},
        {"BrowserExecScript \"Web\" \"throw new Error('broken')\" \"JavaScript\"", "LastError",
         "Error: broken"},
        {"BrowserExecScript \"Web\" \"x = 1\" \"VBScript\"", "LastError",
         "This script language is not supported on this platform."},
        {"BrowserExecScript \"Hidden\" \"x = 1\" \"\"", "LastError",
         "Action requires visible object."},
        {"BrowserExport \"Hidden\" \"[V]\"", "LastError", "Action requires visible object."},
        {"BrowserPrint \"Hidden\" \"NoPrompt\"", "LastError", "Action requires visible object."},
        {"GetObjectHandle \"Hidden\" \"[V]\"", "V", "0"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.script);
        run("SetVar \"[V]\" \"\"");
        run(test.script);
        EXPECT_EQ(variable(test.variable), test.value);
    }
    run("BrowserExport \"Web\" \"[Html]\"");
    EXPECT_NE(variable("Html").find("<option selected=\"\">Green</option>"), std::string::npos)
        << variable("Html");
}

// Whatever the address, the scheme serves only what the package embeds; what it cannot serve
// is an empty page.
TEST_F(BrowserTest, TheSchemeServesOnlyEmbeddedFilesWhateverTheAddressSays) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    const struct {
        const char* address;
        bool served;
    } cases[] = {
        {"tomelet-ie:secret.txt", true},
        {"tomelet-ie:secret.txt?page=2#top", true},
        {"tomelet-ie:docs/deep/SECRET.TXT", true},
        {"tomelet-ie:../../../../../../etc/passwd", false},
        {"tomelet-ie:/etc/passwd", false},
        {"tomelet-ie:%zz%%4", false},
        {"tomelet-ie:missing.htm", false},
    };
    int loads = 1;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        run("BrowserGoTo \"Web\" \"" + std::string(test.address) + "\"");
        ASSERT_TRUE(waitFor([&] { return variable("Loads") == std::to_string(loads + 1); }));
        ++loads;
        run("BrowserExport \"Web\" \"[Html]\"");
        EXPECT_EQ(variable("Html").find("embedded secret") != std::string::npos, test.served)
            << variable("Html");
        EXPECT_EQ(variable("Html").find("root:"), std::string::npos);
    }
    // A page far larger than the engine takes as text still shows, whole.
    const std::string paragraph = "<p>" + std::string(1000, 'x') + "</p>";
    std::string huge;
    for (int count = 0; count < 5000; ++count)
        huge += paragraph;
    run("BrowserLoadFromStr \"Web\" \"<title>Huge</title><form><input id=w></form>" + huge + "\"");
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == std::to_string(loads + 1); }));
    EXPECT_EQ(variable("Title"), "Huge");
    EXPECT_EQ(pageValue("Web", "document.getElementsByTagName('p').length"), "5000");
}

TEST_F(BrowserTest, PrintingWithoutAPrinterWritesAPdf) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    const std::filesystem::path home = folder_ / "home";
    std::filesystem::create_directories(home);
    ScopedEnvironment homeFolder("HOME", home.string());
    ScopedEnvironment noUserDirs("XDG_CONFIG_HOME", (folder_ / "config").string());
    run("BrowserPrint \"Web\" \"noprompt\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(readFile(home / "Documents" / "Web.pdf").substr(0, 5), "%PDF-");
}

TEST_F(BrowserTest, APagesNewWindowOpensInAWindowOfItsOwn) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    run("BrowserExecScript \"Web\" \"window.open('help.htm')\" \"\"");
    QWidget* popup = nullptr;
    EXPECT_TRUE(waitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == QLatin1String("Help"))
                popup = widget;
        return popup != nullptr;
    }));
    ASSERT_NE(popup, nullptr);
    // Its page's scripts may size the window, as the engine lets windows that scripts opened.
    auto* popupBrowser = popup->findChild<TTomeletWebBrowser*>();
    ASSERT_NE(popupBrowser, nullptr);
    popupBrowser->view()->runScript(QStringLiteral("window.resizeTo(320, 240)"));
    EXPECT_TRUE(waitFor([&] { return popup->size() == QSize(320, 240); }))
        << popup->width() << "x" << popup->height();
    popup->close();
}

TEST_F(BrowserTest, ScriptsWaitForThePageBeingLoaded) {
    LoopbackHttpServer server({{"/slow", "<title>Slow</title><form><input name=arrived "
                                         "value=late></form>"}},
                              1500);
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    // Each script follows its navigation at once, with no waiting of its own.
    const std::string scripts[] = {
        "BrowserGoTo \"Web\" \"" + server.url("/slow").toStdString() +
            "\"\nBrowserGetElement \"Web\" \"arrived\" \"[V]\"",
        "BrowserLoadFromStr \"Web\" \"<form><input name=arrived value=text></form>\"\n"
        "BrowserExecScript \"Web\" \"document.forms.item(0).arrived.value += '!'\" \"\"\n"
        "BrowserGetElement \"Web\" \"arrived\" \"[V]\"",
        "RefreshObject \"Web\"\nBrowserSetElement \"Web\" \"arrived\" \"set\"\n"
        "BrowserGetElement \"Web\" \"arrived\" \"[V]\"",
    };
    const char* const values[] = {"late", "text!", "set"};
    for (std::size_t index = 0; index < std::size(scripts); ++index) {
        SCOPED_TRACE(scripts[index]);
        run("SetVar \"[LastError]\" \"\"\nSetVar \"[V]\" \"\"");
        run(scripts[index]);
        EXPECT_EQ(variable("LastError"), "");
        EXPECT_EQ(variable("V"), values[index]);
    }
}

TEST_F(BrowserTest, BrowserSearchGoesToTheSearchPageAsAnyNavigation) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    // The BeforeAction sees the address and turns it away: no test reaches the internet.
    run("SetVar \"[Block]\" \"yes\"\nBrowserSearch \"Web\"");
    EXPECT_TRUE(waitFor([&] { return variable("Before") == "https://duckduckgo.com/;"; }))
        << variable("Before");
    EXPECT_EQ(variable("LastError"), "");
    run("BrowserSearch \"Hidden\"");
    EXPECT_EQ(variable("LastError"), "");
}

TEST_F(BrowserTest, PrintPreviewShowsThePagesOfThePage) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    int pages = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            const auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            if (preview && preview->pageCount() > 0) {
                pages = preview->pageCount();
                dialog->reject();
            }
        }
    });
    watch.start(50);
    run("BrowserPrint \"Web\" \"printpreview\"");
    EXPECT_GT(pages, 0);
    EXPECT_EQ(variable("LastError"), "");
}

TEST_F(BrowserTest, TheToolBarAndTheStatusBarFrameThePageAndNavigate) {
    LoopbackHttpServer server(
        {{"/a", "<title>A</title>"},
         {"/b", "<title>B</title><a href='/a' style='display:block;height:200px'>a</a>"}});
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(waitFor([&] { return browser("Open").view() != nullptr; }));
    TTomeletWebBrowser& open = browser("Open");
    BrowserToolBar* bar = open.toolBar();
    BrowserStatusBar* status = open.statusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(browser("Web").toolBar(), nullptr);
    // The picture strip gives Back its size; the others have no picture. The object's border
    // adds the line under the strip.
    EXPECT_EQ(bar->button(BrowserToolBar::Back).size(), QSize(20, 24));
    EXPECT_EQ(bar->button(BrowserToolBar::Forward).size(), QSize(20, 20));
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, 25));
    EXPECT_EQ(bar->button(BrowserToolBar::Forward).geometry(), QRect(20, 2, 20, 20));
    EXPECT_EQ(status->geometry(), QRect(0, 277, 300, 23));
    EXPECT_EQ(open.view()->widget()->geometry(), QRect(0, 25, 300, 252));

    const auto shows = [&](const QString& path) {
        return waitFor([&] {
            return open.view()->url() == server.url(path) &&
                   !bar->button(BrowserToolBar::Stop).isEnabled();
        });
    };
    run("BrowserGoTo \"Open\" \"" + server.url("/a").toStdString() + "\"");
    ASSERT_TRUE(shows("/a"));
    run("BrowserGoTo \"Open\" \"" + server.url("/b").toStdString() + "\"");
    ASSERT_TRUE(shows("/b"));
    EXPECT_TRUE(waitFor([&] { return bar->button(BrowserToolBar::Back).isEnabled(); }));
    EXPECT_FALSE(bar->button(BrowserToolBar::Forward).isEnabled());
    EXPECT_FALSE(bar->button(BrowserToolBar::Stop).isEnabled());
    QTest::mouseClick(&bar->button(BrowserToolBar::Back), Qt::LeftButton);
    EXPECT_TRUE(shows("/a"));
    EXPECT_TRUE(waitFor([&] { return bar->button(BrowserToolBar::Forward).isEnabled(); }));
    QTest::mouseClick(&bar->button(BrowserToolBar::Forward), Qt::LeftButton);
    EXPECT_TRUE(shows("/b"));
    // The link under the mouse shows in the status bar and its variable.
    QWidget* surface = open.view()->widget()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseMove(surface, QPoint(40, 60));
    EXPECT_TRUE(waitFor([&] { return status->text() == server.url("/a"); }))
        << status->text().toStdString();
    EXPECT_EQ(variable("Status"), server.url("/a").toStdString());

    // Leaving the page takes the bars away with the view.
    run("GotoPage \"Two\"");
    EXPECT_EQ(open.toolBar(), nullptr);
    EXPECT_EQ(open.statusBar(), nullptr);
}

TEST_F(BrowserTest, KeysInThePageGoToTheMenusFirst) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    // The page's title records the keys the page sees; typing goes into its field, where the
    // engine would keep undo and copy for itself.
    run("BrowserLoadFromStr \"Web\" \"<title>Keys:</title><input id=typed><script>"
        "document.addEventListener('keydown', function (e) { if (e.key.length === 1) "
        "document.title += e.key; });</script>\"");
    ASSERT_TRUE(waitFor([&] { return variable("Title") == "Keys:"; }));
    window_->activateWindow();
    run("FocusObject \"Web\"\n"
        "BrowserExecScript \"Web\" \"document.getElementById('typed').focus()\" \"\"");
    ASSERT_TRUE(waitFor([&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && browser("Web").view()->widget()->isAncestorOf(focus);
    }));
    // As the system delivers keys: to the window, which hands them to its focus.
    QWindow* window = window_->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_B);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return variable("Menu") == "chosen;undo;copy;"; }))
        << variable("Menu");
    // The page saw the letter only, and nothing undid its typing.
    EXPECT_TRUE(waitFor([&] { return variable("Title") == "Keys:b"; })) << variable("Title");
    run("BrowserGetElement \"Web\" \"typed\" \"[Typed]\"");
    EXPECT_EQ(variable("Typed"), "b");
}

TEST_F(BrowserTest, AFileInputTakesItsFileThroughTheChooserAsAUserWouldGiveIt) {
    ASSERT_TRUE(waitFor([&] { return variable("Loads") == "1"; }));
    const std::filesystem::path file = folder_ / "upload.txt";
    writeFile(file.string(), "to send");
    // Far down the page, out of sight until the command scrolls to it.
    run("BrowserLoadFromStr \"Web\" \"<title>Upload</title><form name=send><div "
        "style='height:3000px'></div><input type=file name=upload onchange='document.title = "
        "this.files.item(0).name + this.files.item(0).size'></form>\"");
    ASSERT_TRUE(waitFor([&] { return variable("Title") == "Upload"; }));
    run("BrowserSetElement \"Web\" \"send:upload\" \"" + file.string() + "\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_TRUE(waitFor([&] { return variable("Title") == "upload.txt7"; })) << variable("Title");
    run("BrowserGetElement \"Web\" \"upload\" \"[V]\"");
    EXPECT_TRUE(variable("V").ends_with("upload.txt")) << variable("V");
}

} // namespace
} // namespace tomelet::testing
