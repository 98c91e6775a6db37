/*
 * Writes a plain-text trace of script runs: one line for each run start, each passed script line
 * and each change of [LastError]. Texts are converted to UTF-8 and written one line at a time. The
 * trace never asks the interpreter to pass over lines.
 */
#include "engine/ScriptTrace.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstring>

namespace tomelet {
namespace {

// Shows CR and LF as [#13] and [#10] so that a text keeps to one trace line, then converts the
// code-page bytes to UTF-8. Example: "a\r\nb" is written as a[#13][#10]b.
std::string readable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char character : text) {
        if (character == '\r')
            shown += "[#13]";
        else if (character == '\n')
            shown += "[#10]";
        else
            shown += character;
    }
    return toUtf8(shown);
}

// Executed lines get no suffix.
const char* passedWord(PassedLine kind) {
    switch (kind) {
    case PassedLine::Skipped:
        return " (skipped)";
    case PassedLine::CommentOrLabel:
        return " (comment)";
    case PassedLine::Executed:
        break;
    }
    return "";
}

} // namespace

std::unique_ptr<ScriptTrace> ScriptTrace::open(const std::string& file, std::string& error) {
    auto stream = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        // The message names the file and gives the system text for errno.
        error = "cannot write the trace to " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    // new rather than make_unique, because the constructor that takes the file is private.
    return std::unique_ptr<ScriptTrace>(new ScriptTrace(std::move(stream)));
}

void ScriptTrace::write(std::string_view text) {
    out_ << text << '\n';
    out_.flush();
}

void ScriptTrace::runStarted(const RunStart& start) {
    write("run " + std::to_string(start.serial) + " starts: \"" + readable(start.name) +
          "\", source " + std::to_string(start.actionSource) + ", object type " +
          std::to_string(start.objectType));
}

std::int32_t ScriptTrace::linePassed(const TomeletDebugRun& run, std::string_view text,
                                     PassedLine kind) {
    write("run " + std::to_string(run.serial) + " line " + std::to_string(run.line) +
          passedWord(kind) + ": " + readable(text));
    // Always 0: the trace never asks for lines to be passed over.
    return 0;
}

void ScriptTrace::variableChanged(VariableEvent event, std::string_view name,
                                  std::string_view value, bool, char) {
    // Clearing a whole list is not traced. Only [LastError], matched in any case, is followed, and
    // its deletion shows as an empty value.
    if (event == VariableEvent::Cleared) return;
    if (!equalsIgnoreCase(name, "LastError")) return;
    write("[LastError] = \"" + (event == VariableEvent::Deleted ? std::string() : readable(value)) +
          "\"");
}

} // namespace tomelet
