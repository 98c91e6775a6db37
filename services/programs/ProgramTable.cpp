/*
 * Builds the program table from the built-in text and then the user's file, both parsed by
 * addLines into one map from lower-cased name to command words, so a user line with the same name
 * replaces the built-in one. equivalent looks a file name up in that map and falls back to the
 * "*.exe" line for Windows programs, while programFileName strips the folder so that callers look
 * up by file name alone.
 */
#include "services/programs/ProgramTable.h"

#include "platform/CodePage.h"
#include "services/programs/CommandLineWords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tomelet {
namespace {

// Documents open in the desktop's own program for them; console commands of the Windows
// command interpreter become the shell's nearest ones (their Windows switches do not carry
// over).
constexpr std::string_view BuiltInLines = R"(
notepad.exe = xdg-open
wordpad.exe = xdg-open
write.exe = xdg-open
mspaint.exe = xdg-open
explorer.exe = xdg-open
iexplore.exe = xdg-open
dir = ls
type = cat
copy = cp
del = rm
erase = rm
ren = mv
rename = mv
md = mkdir
mkdir = mkdir
rd = rmdir
rmdir = rmdir
cd = cd
chdir = cd
ver = uname -sr
date = date
time = date
)";

// Casts to unsigned char because std::isspace is undefined for negative char values; for example "
// dir " gives "dir".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Empty when neither variable is set to a non-empty value, and standard then keeps the built-in
// lines alone.
std::string userTablePath() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/tomelet/programs.conf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/tomelet/programs.conf";
    return {};
}

} // namespace

ProgramTable ProgramTable::builtIn() {
    ProgramTable table;
    table.addLines(BuiltInLines);
    return table;
}

ProgramTable ProgramTable::standard() {
    ProgramTable table = builtIn();
    // A missing or unreadable file is not an error: the table is the built-in lines alone.
    if (const std::string path = userTablePath(); !path.empty()) {
        std::ifstream file(path, std::ios::binary);
        if (file)
            table.addLines(std::string(std::istreambuf_iterator<char>(file),
                                       std::istreambuf_iterator<char>()));
    }
    return table;
}

void ProgramTable::addLines(std::string_view text) {
    // Each pass takes one line; a last line without a newline gets npos, which empties the text
    // and ends the loop after it.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // For example "ver = uname -sr # x" is cut to "ver = uname -sr ", giving the name "ver"
        // and the words of "uname -sr".
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        const std::size_t equals = line.find('=');
        // A line without "=", or with nothing before it, is skipped.
        if (equals == std::string_view::npos) continue;
        const std::string name = lower(trimmed(line.substr(0, equals)));
        if (name.empty()) continue;
        std::vector<std::string> words = splitCommandLineWords(trimmed(line.substr(equals + 1)));
        // Nothing after "=" erases the name, so a user line "notepad.exe =" removes the built-in
        // one.
        if (words.empty())
            lines_.erase(name);
        else
            lines_[name] = std::move(words);
    }
}

std::optional<ProgramTable::Equivalent> ProgramTable::equivalent(std::string_view fileName) const {
    // Keys are stored lower-cased, so the lookup lowers the name too.
    const std::string name = lower(fileName);
    if (const auto found = lines_.find(name); found != lines_.end())
        return Equivalent{found->second, false};
    // Only reached without an exact line: "notepad.exe" finds its own line, while "setup.exe"
    // falls to "*.exe"; the length test keeps a bare ".exe" out.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        if (const auto runner = lines_.find("*.exe"); runner != lines_.end())
            return Equivalent{runner->second, true};
    return std::nullopt;
}

std::string_view programFileName(std::string_view program) {
    // Both separators count, so "C:\Tools\calc.exe" and "tools/calc.exe" both give "calc.exe".
    const std::size_t slash = program.find_last_of("\\/");
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

} // namespace tomelet
