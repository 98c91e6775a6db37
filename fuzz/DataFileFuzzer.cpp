// Arbitrary bytes as a data file that scripts read and rewrite line by line; the last byte
// picks the line and the edit. The lines the rewriting splits, the lines the reader streams
// and the answers of the commands must agree, and a rewrite must give back every byte of the
// lines it does not touch.
#include "commands/CoreCommands.h"
#include "commands/LineWithBreaks.h"
#include "commands/TextFileLines.h"
#include "commands/TextFileReader.h"
#include "commands/WholeFile.h"
#include "engine/CommandRegistry.h"
#include "engine/SystemVariableSource.h"
#include "engine/VariableStore.h"
#include "fuzz/ScratchFolder.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "tests/support/PreparedCommand.h"
#include "tests/support/RecordingScriptRun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tomelet;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// [PubDir] names a scratch folder, so that a bare file name is a file in it.
class PublicationFolder : public SystemVariableSource {
public:
    Access access(std::string_view name) const override {
        return equalsIgnoreCase(name, "PubDir") ? Access::ReadOnly : Access::None;
    }
    std::string read(std::string_view, ExpansionTime) const override {
        return folder.path().string() + "/";
    }
    void write(std::string_view, std::string_view) override {}

    ScratchFolder folder;
};

struct Commands {
    Commands() {
        variables.setSystemVariables(&publication);
        bindCoreCommands(registry);
    }

    void run(std::string_view command, std::initializer_list<std::string> values) {
        check(testing::runPreparedCommand(registry, command, values, variables, scriptRun));
        check(scriptRun.reports.empty());
    }

    PublicationFolder publication;
    VariableStore variables;
    CommandRegistry registry;
    testing::RecordingScriptRun scriptRun;
};

int memoryFile(std::string_view bytes) {
    static const int descriptor = [] {
        const int created = memfd_create("data", MFD_CLOEXEC);
        if (created < 0) std::abort();
        return created;
    }();
    check(ftruncate(descriptor, 0) == 0);
    check(pwrite(descriptor, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
    return descriptor;
}

std::string withLineEnds(const std::string& text) {
    std::string result;
    for (const char c : text)
        result += c == '|' ? std::string("\r\n") : std::string(1, c);
    return result;
}

// The reader finds the lines the rewriting splits, and can start again at any line; each
// line reads back as FileRead gives it.
void checkReader(std::string_view bytes, const TextFileLines& lines) {
    const int descriptor = memoryFile(bytes);
    TextFileReader reader(descriptor, 0);
    std::vector<std::int64_t> starts{0};
    while (const std::optional<LineExtent> line = reader.nextLine()) {
        const std::string_view text =
            bytes.substr(std::size_t(line->start), std::size_t(line->length));
        check(starts.size() <= lines.count() && line->start == starts.back() &&
              text == lines.text(starts.size()));
        std::string read;
        check(readLineWithBreaks(descriptor, *line, read, {}) == 0 &&
              read == withLineEnds(std::string(text)));
        starts.push_back(reader.position());
    }
    check(reader.error() == 0 && starts.size() == lines.count() + 1);
    check(starts.back() == std::int64_t(bytes.size()) && reader.atEnd());
    const std::size_t resume = lines.count() / 2 + 1;
    if (resume <= lines.count()) {
        TextFileReader resumed(descriptor, starts[resume - 1]);
        const std::optional<LineExtent> line = resumed.nextLine();
        check(line && bytes.substr(std::size_t(line->start), std::size_t(line->length)) ==
                          lines.text(resume));
    }
}

// A text for FileWrite that stays as it is: no variables, no literal mark, one line.
std::string plainText(std::string_view bytes) {
    std::string text;
    for (const char c : bytes.substr(0, 12))
        if (c != '[' && c != ']' && c != '!' && c != '\r' && c != '\n') text += c;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static Commands commands;
    const std::uint8_t choice = data[size - 1];
    const std::string_view bytes(reinterpret_cast<const char*>(data), size - 1);

    TextFileLines lines = TextFileLines::parse(bytes);
    check(lines.join() == bytes);
    checkReader(bytes, lines);

    const std::filesystem::path file = commands.publication.folder.path() / "data.txt";
    check(writeFileAtomically(file.string(), bytes) == 0);
    commands.run("FileLen", {"data.txt", "[count]"});
    check(commands.variables.LookupVariable("count") == std::to_string(lines.count()));
    const std::size_t number = choice / 4 % (lines.count() + 3) + 1;
    // The second read goes on from where the first stopped.
    for (const std::size_t read : {number, number + 1}) {
        commands.run("FileRead", {"data.txt", std::to_string(read), "[line]"});
        check(commands.variables.LookupVariable("line") ==
              (read <= lines.count() ? withLineEnds(lines.text(read)) : std::string()));
    }

    const std::string text = plainText(bytes);
    switch (choice % 4) {
    case 0:
        commands.run("FileWrite", {"data.txt", std::to_string(number), text});
        lines.padTo(number);
        lines.replace(number, text);
        break;
    case 1:
        commands.run("FileInsLine", {"data.txt", std::to_string(number)});
        lines.padTo(number);
        lines.insertEmpty(number);
        break;
    case 2:
        commands.run("FileDelLine", {"data.txt", std::to_string(number)});
        if (number <= lines.count()) lines.remove(number);
        break;
    default:
        commands.run("FileWrite", {"data.txt", "APPEND", text});
        break;
    }
    check(commands.variables.LookupVariable("LastError").empty());
    std::string rewritten;
    check(readWholeFile(file.string(), rewritten) == 0);
    if (choice % 4 == 3) {
        // Appending ends the last line first, unless it already ends in CR LF.
        const bool ended = bytes.empty() || bytes.ends_with("\r\n");
        check(rewritten == std::string(bytes) + (ended ? "" : "\r\n") + text);
        return 0;
    }
    check(rewritten == lines.join());
    // Read again, the file has the edited lines; only an empty last line without a line end
    // is no line of its own.
    const TextFileLines reread = TextFileLines::parse(rewritten);
    for (std::size_t line = 1; line <= lines.count(); ++line) {
        if (line <= reread.count())
            check(reread.text(line) == lines.text(line));
        else
            check(line == lines.count() && lines.text(line).empty());
    }
    return 0;
}
