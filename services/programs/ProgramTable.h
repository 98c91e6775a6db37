#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tomelet {

// Windows programs and console commands that publications name, and what runs in their
// place here. Each line of the table reads "name = command words", the name compared without
// case; the publication's parameters (or document) follow the words. The player's own lines
// come first; the user's file ($XDG_CONFIG_HOME/tomelet/programs.conf, else
// ~/.config/tomelet/programs.conf) adds lines and replaces ours, and "name =" with nothing
// after it removes one. A line "*.exe = wine" runs every other Windows program through Wine;
// without it a Windows program fails as the system refuses it. "#" starts a comment.
class ProgramTable {
public:
    // The player's lines and the user's file.
    static ProgramTable standard();
    // The player's lines alone.
    static ProgramTable builtIn();

    // Adds the lines of a table text; lines that do not read are skipped.
    void addLines(std::string_view text);

    struct Equivalent {
        std::vector<std::string> words;
        // From the "*.exe" line: the program itself follows the words (a runner such as Wine);
        // otherwise the words stand in its place.
        bool runsTheProgram = false;
    };
    // What runs for a program's file name (without folder), if the table has a line for it:
    // its own line, else for a name ending in ".exe" the "*.exe" line.
    std::optional<Equivalent> equivalent(std::string_view fileName) const;

private:
    std::unordered_map<std::string, std::vector<std::string>> lines_;
};

// The file name part of a program as publications write it: after the last "\" or "/".
std::string_view programFileName(std::string_view program);

} // namespace tomelet
