// On a real X server the publication window keeps its handle when its first web view shows:
// programs given [WinHandle] keep reaching the window. A publication without web views, which
// starts without OpenGL, can still go on to one that shows a web page.

#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/ScratchXServer.h"
#include "tests/support/TestFiles.h"

namespace tomelet::testing {
namespace {

class WindowHandleTest : public PlayerProcessTest {
protected:
    // Plays the package on a scratch X server of its own, as a desktop would.
    ProcessOutput playOnX(const fs::path& package) {
        const ScratchXServer server(folder_.path(), "800x600x24");
        EXPECT_FALSE(server.display().empty());
        return run("DISPLAY=" + server.display() +
                       " QTWEBENGINE_CHROMIUM_FLAGS='--disable-gpu --disable-dev-shm-usage' "
                       "env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout -k 5 60 " +
                       quoted(playerBinary) + " /R " + quoted(package),
                   folder_.path());
    }
};

TEST_F(WindowHandleTest, TheWindowKeepsItsHandleWhenItsFirstBrowserShows) {
    // The start-up script notes the handle and goes to the page with the browser; once the
    // browser has shown its page the handle is noted again.
    const fs::path package = writePackage(
        "handle.pub",
        "TITLE=Handle\r\nSCREENWIDTH=400\r\nSCREENHEIGHT=300\r\n" +
            key("STARTUPACTION", "SetVar \"[First]\" \"[WinHandle]\"|GotoPage \"Web\"") +
            "NEWPAGE=Start\r\nNEWPAGE=Web\r\n"
            "OBJECTTYPE=14\r\nNAME=Browser\r\nX=0\r\nY=0\r\nW=300\r\nH=200\r\n"
            "FILENAME=about:blank\r\n" +
            key("NAVCOMPACTION", "Delay \"500\"|FileWrite \"[PubDir]handles.txt\" \"1\" "
                                 "\"[First] [WinHandle]\"|Exit \"\" \"\""),
        false);
    const ProcessOutput output = playOnX(package);
    const std::string handles = readFile(folder_.path() / "handles.txt");
    ASSERT_FALSE(handles.empty()) << output.standardError;
    const std::size_t blank = handles.find(' ');
    ASSERT_NE(blank, std::string::npos) << handles;
    const std::string first = handles.substr(0, blank);
    std::string last = handles.substr(blank + 1);
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
        last.pop_back();
    EXPECT_NE(first, "0");
    EXPECT_EQ(first, last);
}

TEST_F(WindowHandleTest, APublicationWithoutBrowsersChainsToOneWhoseBrowserShowsItsPage) {
    writeFile(folder_.path() / "page.htm",
              "<html><head><title>Chained</title></head><body>The chained page</body></html>");
    writePackage("web.pub",
                 "TITLE=Web\r\nSCREENWIDTH=400\r\nSCREENHEIGHT=300\r\nNEWPAGE=Web\r\n"
                 "OBJECTTYPE=14\r\nNAME=Browser\r\nX=0\r\nY=0\r\nW=300\r\nH=200\r\n"
                 "FILENAME=" +
                     (folder_.path() / "page.htm").string() + "\r\n" +
                     key("NAVCOMPACTION", "Delay \"300\"|BrowserExport \"Browser\" \"[Html]\"|"
                                          "FileWrite \"[PubDir]shown.txt\" \"1\" \"[Html]\"|"
                                          "Exit \"\" \"\""),
                 false);
    const fs::path plain = writePackage(
        "plain.pub",
        "TITLE=Plain\r\nSCREENWIDTH=400\r\nSCREENHEIGHT=300\r\n" +
            key("STARTUPACTION", "RunTomelet \"[PubDir]web.pub\" \"\"") + "NEWPAGE=Start\r\n",
        false);
    const ProcessOutput output = playOnX(plain);
    EXPECT_NE(readFile(folder_.path() / "shown.txt").find("The chained page"), std::string::npos)
        << output.standardError;
    // The engine found the context it shares when it loaded: it did not ask for it to be set
    // before the application.
    EXPECT_EQ(output.standardError.find("initialized from a plugin"), std::string::npos)
        << output.standardError;
}

} // namespace
} // namespace tomelet::testing
