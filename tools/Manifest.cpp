/*
 * Reads the packer's manifest: the text is cut into lines and each line into words, and the first
 * word picks either an entry, which readEntry turns into a ManifestEntry kept in file order, or a
 * setting, which readSetting writes into the manifest's PackageDirectory. The line number of each
 * setting and entry is recorded, so duplicates can be reported against the earlier line and
 * checkCombinations can point at the line at fault once the whole text is read. Errors are thrown
 * as ManifestError prefixed with "file:line: ". readManifest also turns errors from reading the
 * file into ManifestError, and manifestHelp returns the user-facing description of the format.
 */
#include "tools/Manifest.h"

#include "platform/CodePage.h"
#include "tools/EntryNaming.h"
#include "tools/FileInputStream.h"

#include <charconv>
#include <limits>
#include <map>

namespace tomelet {
namespace {

// Upper bound for numbers stored in int32 directory fields; readNumber parses into int64, so an
// oversized value is reported instead of wrapping.
constexpr std::int64_t LargestInt32 = std::numeric_limits<std::int32_t>::max();

// The help text states the rules that the parser below enforces.
constexpr std::string_view Help =
    R"(The manifest (package.manifest in the publication folder, or --manifest FILE)
is a UTF-8 text with one setting or entry a line. Words are separated by blanks;
double quotes keep blanks inside a word ("C:\My Pictures\logo.png"); "\" is an
ordinary character. A word that starts with "#" starts a comment. Every setting
may be given once.

Settings (the start-up values of the package directory):
  kind application|screen-saver|tray   publication kind (default application)
  single-instance yes|no               only one copy may run (default no)
  display WIDTH HEIGHT DEPTH           change the display mode at start
                                       (applications only)
  splash NAME [progress-bar] [frame]   splash image entry and its options
  preview NAME                         screen-saver preview image entry
                                       (screen savers only)
  test-run off|single-page|on          test-run mode (default off)
  start-page N                         page to start on (test-run on only)
  debugger-folder TEXT                 the four texts of a test run (test runs
  function-folder TEXT                 only): the debugger library's folder, the
  button-folder TEXT                   folders for function files and button
  icon TEXT                            library images, the application icon file

Entries, in package order:
  entry NAME [source=FILE] [type=N] [compress=yes|no] [size=WxH]
             [transparent=yes|no] [no-data]
  NAME     the name the publication uses: "RUNTIME.PUB", "embedded:\\\logo.png",
           "C:\Work\pics\logo.png" or a plain or relative name ("pics\logo.png").
  source   the file in the publication folder. Default: the name's file-name
           part for "embedded:" and drive-letter names ("logo.png"), otherwise
           the name with "\" read as "/" ("pics/logo.png").
  type     1 file, 3 picture, 6 font, 10 plug-in, 11 plug-in support file, ...
           Default: 3 for .png .gif .bmp .jpg .jpeg .jpe .jfif, 6 for .ttf .otf
           .fon, 10 for .dll, otherwise 1.
  compress default yes.
  size, transparent
           pictures only; read from the PNG, GIF, BMP or JPEG header when not
           given (a PNG with alpha or tRNS, or a GIF with a transparent colour, is
           transparent).
  no-data  an entry without data (a plug-in expected beside the package); no
           source.
Without entry lines the package holds RUNTIME.PUB and every other file of the
folder (except the manifest and names starting with "."), named by their
relative paths with "\" separators. RUNTIME.PUB is always packed first; when no
entry line names it, it comes from the folder's RUNTIME.PUB.
)";

// Carries the file name and line number for error messages. fail throws, so a call to it ends the
// current path. The file name is held by reference, so the string must outlive the reader; every
// reader here is used only while its source string is alive.
class LineReader {
public:
    LineReader(const std::string& fileName, int line) : fileName_(fileName), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw ManifestError(fileName_ + ":" + std::to_string(line_) + ": " + message);
    }

    int line() const { return line_; }

private:
    const std::string& fileName_;
    int line_;
};

// Splits at blanks and tabs. A quoted run adds its characters without the quotes and may sit
// inside a word, so ab"c d"e gives the single word "abc de", and "" gives an empty word. A "#"
// ends the line only at the start of a word; inside a word it is kept. An unclosed quote fails the
// line.
std::vector<std::string> splitWords(std::string_view text, const LineReader& reader) {
    std::vector<std::string> words;
    std::size_t position = 0;
    while (true) {
        while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
            ++position;
        if (position == text.size() || text[position] == '#') return words;
        std::string word;
        while (position < text.size() && text[position] != ' ' && text[position] != '\t') {
            if (text[position] != '"') {
                word += text[position++];
                continue;
            }
            const std::size_t closing = text.find('"', position + 1);
            if (closing == std::string_view::npos) reader.fail("a double quote is not closed");
            // The closing quote does not end the word; the loop goes on with whatever follows it
            // up to the next blank.
            word.append(text.substr(position + 1, closing - position - 1));
            position = closing + 1;
        }
        words.push_back(std::move(word));
    }
}

// Lowercases only A to Z, so keywords compare without regard to case or locale and the bytes of
// non-ASCII UTF-8 characters stay as they are.
std::string lowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Accepts yes or no in any case. fail is [[noreturn]], so no return is needed after it.
bool readYesNo(std::string_view value, std::string_view what, const LineReader& reader) {
    const std::string word = lowerAscii(value);
    if (word == "yes") return true;
    if (word == "no") return false;
    reader.fail(std::string(what) + " must be yes or no, not \"" + std::string(value) + "\"");
}

// Requires the whole value to be a decimal integer within [smallest, largest]. from_chars accepts
// a leading "-" but not "+" or blanks, the end check rejects trailing text such as "12px", and an
// int64 overflow comes back as an error. For example, "0" as a width fails the range 1 to
// 2147483647.
std::int64_t readNumber(std::string_view value, std::int64_t smallest, std::int64_t largest,
                        std::string_view what, const LineReader& reader) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        reader.fail(std::string(what) + " must be a whole number, not \"" + std::string(value) +
                    "\"");
    if (number < smallest || number > largest)
        reader.fail(std::string(what) + " must be between " + std::to_string(smallest) + " and " +
                    std::to_string(largest) + ", not " + std::string(value));
    return number;
}

// Fails when the code page cannot hold a character, or when the converted bytes exceed
// LargestEntryName (65535), the largest a Text16 field can store.
std::string toCodePage(std::string_view utf8, std::string_view what, const LineReader& reader) {
    std::optional<std::string> bytes = toCodePageExactly(utf8);
    if (!bytes)
        reader.fail(std::string(what) + " \"" + std::string(utf8) + "\" has characters the " +
                    std::string(CodePage::current().name()) + " code page cannot hold");
    if (bytes->size() > LargestEntryName)
        reader.fail(std::string(what) + " is " + std::to_string(bytes->size()) +
                    " bytes long; a package holds at most " + std::to_string(LargestEntryName));
    return std::move(*bytes);
}

void expectValues(const std::vector<std::string>& words, std::size_t smallest, std::size_t largest,
                  std::string_view usage, const LineReader& reader) {
    // words[0] is the keyword, so the count covers only the values after it; callers always pass
    // at least one word.
    const std::size_t count = words.size() - 1;
    if (count < smallest || count > largest) reader.fail("expected: " + std::string(usage));
}

// Some settings only mean something with others; checked once the whole file is read, so
// their order does not matter.
void checkCombinations(const Manifest& manifest) {
    const PackageDirectory& directory = manifest.directory;
    // at() is reached only for settings that given() has already found, so the lookup cannot miss.
    auto failAt = [&](const std::string& setting, const std::string& message) {
        LineReader(manifest.fileName, manifest.settingLines.at(setting)).fail(message);
    };
    auto given = [&](const std::string& setting) {
        return manifest.settingLines.contains(setting);
    };
    if (given("display") && directory.publicationKind != PublicationKind::Application)
        failAt("display", "display applies to applications only (kind application)");
    if (given("preview") && directory.publicationKind != PublicationKind::ScreenSaver)
        failAt("preview", "preview applies to screen savers only (kind screen-saver)");
    if (given("start-page") && directory.testRunMode != TestRunMode::TestRun)
        failAt("start-page", "start-page needs test-run on");
    // Unlike start-page, which needs TestRun exactly, these four texts accept any mode that
    // isTestRun allows.
    for (const char* text : {"debugger-folder", "function-folder", "button-folder", "icon"})
        if (given(text) && !directory.isTestRun())
            failAt(text, std::string(text) + " applies to test runs only (test-run on or " +
                             "single-page)");
}

void readSetting(const std::vector<std::string>& words, Manifest& manifest,
                 const LineReader& reader) {
    PackageDirectory& directory = manifest.directory;
    // Keywords are case-insensitive, so "Kind" and "kind" are the same setting.
    const std::string setting = lowerAscii(words[0]);
    if (setting == "kind") {
        expectValues(words, 1, 1, "kind application|screen-saver|tray", reader);
        const std::string kind = lowerAscii(words[1]);
        if (kind == "application")
            directory.publicationKind = PublicationKind::Application;
        else if (kind == "screen-saver")
            directory.publicationKind = PublicationKind::ScreenSaver;
        else if (kind == "tray")
            directory.publicationKind = PublicationKind::TrayApplication;
        else
            reader.fail("kind must be application, screen-saver or tray, not \"" + words[1] + "\"");
    } else if (setting == "single-instance") {
        expectValues(words, 1, 1, "single-instance yes|no", reader);
        directory.singleInstance = readYesNo(words[1], "single-instance", reader);
    } else if (setting == "display") {
        expectValues(words, 3, 3, "display WIDTH HEIGHT DEPTH", reader);
        directory.changeDisplay = true;
        directory.displayWidth =
            static_cast<std::int32_t>(readNumber(words[1], 1, LargestInt32, "the width", reader));
        directory.displayHeight =
            static_cast<std::int32_t>(readNumber(words[2], 1, LargestInt32, "the height", reader));
        directory.displayDepth =
            static_cast<std::uint8_t>(readNumber(words[3], 1, 255, "the depth", reader));
    } else if (setting == "splash") {
        // Takes up to two options after the name, each at most once; their bits are ORed into
        // splashOptions.
        expectValues(words, 1, 3, "splash NAME [progress-bar] [frame]", reader);
        directory.splashImage = toCodePage(words[1], "the splash image name", reader);
        for (std::size_t index = 2; index < words.size(); ++index) {
            const std::string option = lowerAscii(words[index]);
            const std::uint8_t bit = option == "progress-bar" ? SplashOption::ProgressBar
                                     : option == "frame"      ? SplashOption::Frame
                                                              : 0;
            // An unknown option maps to 0 here and is rejected.
            if (bit == 0)
                reader.fail("splash options are progress-bar and frame, not \"" + words[index] +
                            "\"");
            // A bit already set means a repeated option, so "frame frame" fails.
            if (directory.splashOptions & bit) reader.fail(option + " is given twice");
            directory.splashOptions |= bit;
        }
    } else if (setting == "preview") {
        expectValues(words, 1, 1, "preview NAME", reader);
        directory.previewImage = toCodePage(words[1], "the preview image name", reader);
    } else if (setting == "test-run") {
        expectValues(words, 1, 1, "test-run off|single-page|on", reader);
        const std::string mode = lowerAscii(words[1]);
        if (mode == "off")
            directory.testRunMode = TestRunMode::Normal;
        else if (mode == "single-page")
            directory.testRunMode = TestRunMode::SinglePage;
        else if (mode == "on")
            directory.testRunMode = TestRunMode::TestRun;
        else
            reader.fail("test-run must be off, single-page or on, not \"" + words[1] + "\"");
    } else if (setting == "start-page") {
        expectValues(words, 1, 1, "start-page N", reader);
        directory.startPage =
            static_cast<std::int32_t>(readNumber(words[1], 1, LargestInt32, "start-page", reader));
    } else {
        // The remaining keywords are the four test-run texts, stored at indexes 0 to 3 of
        // testRunTexts; any other keyword is rejected as unknown.
        static const std::map<std::string, std::size_t> testRunTexts = {
            {"debugger-folder", 0}, {"function-folder", 1}, {"button-folder", 2}, {"icon", 3}};
        const auto text = testRunTexts.find(setting);
        if (text == testRunTexts.end())
            reader.fail("unknown setting \"" + words[0] + "\" (see tomelet-pack --help)");
        // Checked after the lookup, so a misspelt keyword is reported as unknown rather than as
        // having the wrong number of values.
        expectValues(words, 1, 1, setting + " TEXT", reader);
        directory.testRunTexts[text->second] = toCodePage(words[1], setting, reader);
    }
}

std::pair<std::int32_t, std::int32_t> readSize(std::string_view value, const LineReader& reader) {
    // Lowercasing lets "64X80" split at the "X"; lowerAscii keeps the length, so the index also
    // applies to value. "64x80" gives 64 and 80, while "64x" fails because its height is empty.
    const std::size_t separator = lowerAscii(value).find('x');
    if (separator == std::string_view::npos)
        reader.fail("size must be WIDTHxHEIGHT, not \"" + std::string(value) + "\"");
    return {static_cast<std::int32_t>(
                readNumber(value.substr(0, separator), 1, LargestInt32, "the width", reader)),
            static_cast<std::int32_t>(
                readNumber(value.substr(separator + 1), 1, LargestInt32, "the height", reader))};
}

ManifestEntry readEntry(const std::vector<std::string>& words, const LineReader& reader) {
    if (words.size() < 2) reader.fail("expected: entry NAME [option...]");
    ManifestEntry entry;
    // The line is kept for messages reported later about this entry.
    entry.line = reader.line();
    entry.name = toCodePage(words[1], "the entry name", reader);
    // An empty name can still arrive through a quoted "".
    if (entry.name.empty()) reader.fail("the entry name is empty");
    bool sourceGiven = false;
    // Keyed by the lowercased option name, so "Type=3 type=4" fails as a repeat.
    std::map<std::string, bool> seen;
    for (std::size_t index = 2; index < words.size(); ++index) {
        const std::string& word = words[index];
        const std::size_t equals = word.find('=');
        const std::string option = lowerAscii(word.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        if (seen[option]) reader.fail(option + " is given twice");
        seen[option] = true;
        const bool flag = option == "no-data";
        // no-data must stand bare and every other option needs "=": "compress" alone fails, and so
        // does "no-data=yes".
        if (flag != (equals == std::string::npos))
            reader.fail(flag ? "no-data takes no value"
                             : option + " needs a value (" + option + "=...)");
        if (option == "source") {
            if (value.empty()) reader.fail("source is empty");
            entry.source = value;
            sourceGiven = true;
        } else if (option == "type") {
            // The type range stops at 255 so the value fits the uint8 field.
            entry.type = static_cast<std::uint8_t>(readNumber(value, 0, 255, "type", reader));
        } else if (option == "compress") {
            entry.compress = readYesNo(value, "compress", reader);
        } else if (option == "size") {
            std::tie(entry.imageWidth, entry.imageHeight) = readSize(value, reader);
        } else if (option == "transparent") {
            entry.imageHasTransparency = readYesNo(value, "transparent", reader);
        } else if (flag) {
            entry.withoutData = true;
        } else {
            reader.fail("unknown entry option \"" + option +
                        "\" (source, type, compress, size, transparent, no-data)");
        }
    }
    if (entry.withoutData && (sourceGiven || entry.compress))
        reader.fail("an entry with no-data takes neither source nor compress");
    return entry;
}

} // namespace

Manifest parseManifest(std::string_view text, const std::string& fileName) {
    Manifest manifest;
    manifest.fileName = fileName;
    // Skips a UTF-8 byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Entry names compare case-insensitively after code-page conversion, so "logo.png" and
    // "LOGO.PNG" count as the same entry.
    std::map<std::string, int, CaseInsensitiveLess> entryLines;
    int lineNumber = 0;
    while (!text.empty()) {
        // When the last line has no newline, find returns npos and the minimum takes the rest of
        // the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Capping at the size keeps remove_prefix in range on a last line without a newline; a
        // trailing "\r" is dropped below, so LF and CRLF both work.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Line numbers start at 1 and count blank and comment lines too, so messages match an
        // editor's numbering.
        const LineReader reader(fileName, ++lineNumber);
        const std::vector<std::string> words = splitWords(line, reader);
        if (words.empty()) continue;
        const std::string keyword = lowerAscii(words[0]);
        if (keyword == "entry") {
            ManifestEntry entry = readEntry(words, reader);
            const auto [existing, added] = entryLines.emplace(entry.name, lineNumber);
            if (!added)
                reader.fail("entry \"" + words[1] + "\" is already listed on line " +
                            std::to_string(existing->second));
            manifest.entries.push_back(std::move(entry));
            continue;
        }
        // The value is read before the duplicate check, so a repeated setting with a bad value
        // reports the value error first; duplicates are keyed by the lowercased keyword.
        readSetting(words, manifest, reader);
        const auto [existing, added] = manifest.settingLines.emplace(keyword, lineNumber);
        if (!added)
            reader.fail(keyword + " is already given on line " + std::to_string(existing->second));
    }
    // Runs only after every line is read, so settings may appear in any order.
    checkCombinations(manifest);
    return manifest;
}

Manifest readManifest(const std::filesystem::path& path) {
    try {
        // A ManifestError from parsing passes through unchanged; only StreamError is converted.
        return parseManifest(readWholeFile(path), path.string());
    } catch (const StreamError& error) {
        throw ManifestError(error.what());
    }
}

std::string_view manifestHelp() {
    return Help;
}

} // namespace tomelet
