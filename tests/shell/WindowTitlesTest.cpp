// On a real X server the windows and dialogs of a publication carry exactly the titles the
// publication gives them: nothing of the publication's or the program's name is added.

#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/ScratchXServer.h"

namespace tomelet::testing {
namespace {

class WindowTitlesTest : public PlayerProcessTest {};

TEST_F(WindowTitlesTest, WindowsAndDialogsShowTheirOwnTitlesOnX11) {
    const fs::path package =
        writePackage("titles.pub",
                     "TITLE=DlgBar\r\nSCREENWIDTH=300\r\nSCREENHEIGHT=200\r\n"
                     "STARTUPACTION=CustomWindow \"Tools\" \"0\" \"0\" \"Box\" \"\"\xB6"
                     "AlertBox \"Note\" \"Hello\"\r\n"
                     "NEWPAGE=One\r\nOBJECTTYPE=5\r\nNAME=Box\r\nX=10\r\nY=10\r\nW=50\r\nH=40\r\n",
                     false);
    // The player waits in its alert; the titles are read off the X server meanwhile. The server
    // picks its own display number, so X tests running side by side never share one.
    const ScratchXServer server(folder_.path(), "800x600x24");
    ASSERT_FALSE(server.display().empty());
    const std::string probe =
        "export DISPLAY=" + server.display() +
        "; env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout -k 5 60 " + quoted(playerBinary) +
        " /R " + quoted(package) +
        " & player=$!; "
        "for i in $(seq 300); do "
        "  note=$(xdotool search --name '^Note' 2>/dev/null | head -n 1); "
        "  tools=$(xdotool search --name '^Tools' 2>/dev/null | head -n 1); "
        "  main=$(xdotool search --name '^DlgBar' 2>/dev/null | head -n 1); "
        "  [ -n \"$note\" ] && [ -n \"$tools\" ] && [ -n \"$main\" ] && break; sleep 0.1; "
        "done; "
        "echo \"found main=$main tools=$tools note=$note after $i\" >&2; for id in $main $tools "
        "$note; do xprop -id $id _NET_WM_NAME; done; "
        "kill $player; wait $player";
    const ProcessOutput output = run(probe, folder_.path());
    EXPECT_EQ(output.standardOutput, "_NET_WM_NAME(UTF8_STRING) = \"DlgBar\"\n"
                                     "_NET_WM_NAME(UTF8_STRING) = \"Tools\"\n"
                                     "_NET_WM_NAME(UTF8_STRING) = \"Note\"\n")
        << output.standardError;
}

} // namespace
} // namespace tomelet::testing
