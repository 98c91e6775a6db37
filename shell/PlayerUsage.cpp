/*
 * Builds the fixed texts that --help and --version print. playerUsage returns a single literal
 * covering the two ways to play, the options a play passes on, the screen-saver switches, the
 * author tools with their exit statuses, and the environment variables. Neither function reads any
 * state. Nothing here parses the switches it describes.
 */
#include "shell/PlayerUsage.h"

#include <QtGlobal>

namespace tomelet {

// The adjacent literals join at compile time into one string, with "\n" ending each line. The
// columns are aligned by hand with spaces, so a longer option name means re-padding the lines
// around it.
std::string playerUsage() {
    return "Usage: tomelet /R PACKAGE [OPTION...]   play a publication package\n"
           "       PUBLICATION [OPTION...]          a packed publication plays itself\n"
           "\n"
           "Options of a play (the publication's script sees all of them in [CommandLine]):\n"
           "  /KPAGE          start on the page named PAGE\n"
           "  /B              print without asking for a printer\n"
           "  /AUTOMATION     how the session bus starts the publication for a client\n"
           "                  (also /EMBEDDING); it plays as usual and closes once\n"
           "                  every program that called it has left the bus\n"
           "  /REGSERVER      register the publication with the session bus, and end\n"
           "  /UNREGSERVER    remove that registration, and end\n"
           "A packed publication whose name ends in .scr is a screen saver and reads the\n"
           "screen saver's switches: /S shows it, /C and none configure it, /P WINDOW\n"
           "shows the preview in that window, /A WINDOW changes the password.\n"
           "\n"
           "Author tools:\n"
           "  --check PUBLICATION       report what the publication uses that this player\n"
           "                            cannot find or carry out; exit status 0 when nothing\n"
           "                            is missing, 1 when something is, 2 when unreadable\n"
           "  --is-publication FILE     exit status 0 when FILE carries a publication (a\n"
           "                            Windows one too), 1 when not, 2 when unreadable\n"
           "  --list-commands           list every built-in command and whether this player\n"
           "                            carries it out\n"
           "  --debug PUBLICATION       play with the debugger in a window\n"
           "  --debug-text PUBLICATION  play with the debugger on the terminal\n"
           "  --trace FILE              with a play's options: write every script run, line\n"
           "                            and [LastError] change to FILE\n"
           "  --help                    show this text\n"
           "  --version                 show the player's version\n"
           "\n"
           "Environment:\n"
           "  TOMELET_SCREENSHOT=FILE.png   save the window once the start page shows, and end\n"
           "  TOMELET_EXIT_AFTER_START=1    end once the start page shows\n";
}

// Joins the build-time TOMELET_VERSION, which must be text, with qVersion(). qVersion() reports
// the Qt library loaded at run time, not the one compiled against.
std::string playerVersion() {
    return std::string("tomelet ") + TOMELET_VERSION + " (Qt " + qVersion() + ")\n";
}

} // namespace tomelet
