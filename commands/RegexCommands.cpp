/*
 * Carries out the StrRegex commands, which bindRegexCommands registers. Each command compiles
 * argument 1 into a RegularExpression, applies it to a subject and assigns the result to the
 * variable named by a later argument. A failure sets [LastError] and leaves that variable
 * unassigned. Pos and List may take a file's content as their subject through subjectOf, while
 * Split and the others use the text as given.
 */
#include "commands/RegexCommands.h"

#include "commands/RegularExpression.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

#include <filesystem>
#include <optional>

namespace tomelet {

namespace {

const std::string& argument(const CommandCall& call, int number) {
    // Argument numbers count from 1: argument 1 is values[0].
    return call.arguments.values[number - 1];
}

// The compiled expression of argument 1, or nothing after reporting why it is not one.
std::optional<RegularExpression> expressionOf(CommandCall& call) {
    RegularExpression::Result<RegularExpression> compiled =
        RegularExpression::compile(argument(call, 1));
    if (!compiled.value) call.variables.SetLastError(compiled.error);
    return std::move(compiled.value);
}

// A text that has an extension and names an existing file stands for the file's content. A
// run that came from a web page may not read files: nothing, after reporting the refusal.
std::optional<std::string> subjectOf(const CommandCall& call) {
    // Falls back to the text itself when it has no extension, names no regular file, or the file
    // cannot be read. So "notes.txt" with no such file is matched as written. The web check comes
    // after the existence test, so only a real file read is refused.
    const std::string& text = argument(call, 2);
    if (extractFileExt(text).empty()) return text;
    const std::string path = resolvePublicationPath(text);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return text;
    if (call.run.flags() & RunFromWebBrowser) {
        call.run.ReportError(RefusedForWebBrowserCode, call.command.name);
        return std::nullopt;
    }
    std::string content;
    if (readFile(path, content) != 0) return text;
    return content;
}

// The matches of the expression in the subject, or nothing after reporting the failure.
std::optional<std::vector<RegularExpression::Match>> matchesOf(CommandCall& call,
                                                               const std::string& subject) {
    // Called after subjectOf, so a refused file read is reported before any compile error.
    const std::optional<RegularExpression> expression = expressionOf(call);
    if (!expression) return std::nullopt;
    RegularExpression::Result<std::vector<RegularExpression::Match>> found =
        expression->allMatches(subject);
    if (!found.value) call.variables.SetLastError(found.error);
    return std::move(found.value);
}

void assignOrReport(CommandCall& call, int number,
                    const RegularExpression::Result<std::string>& result) {
    // A result with neither a value nor an error assigns an empty text.
    if (!result.value && !result.error.empty()) {
        call.variables.SetLastError(result.error);
        return;
    }
    call.variables.SetVariable(argument(call, number), result.value.value_or(std::string()));
}

} // namespace

void strRegexIsMatchCommand(CommandCall& call) {
    const std::optional<RegularExpression> expression = expressionOf(call);
    if (!expression) return;
    const RegularExpression::Result<bool> found = expression->findsMatch(argument(call, 2));
    if (!found.value) {
        call.variables.SetLastError(found.error);
        return;
    }
    call.variables.SetVariable(argument(call, 3), *found.value ? "True" : "False");
}

// Positions are those of the matches themselves, so a match that lookbehind or a word
// boundary places after an equal text earlier on is reported where it is.
void strRegexPosCommand(CommandCall& call) {
    const std::optional<std::string> subject = subjectOf(call);
    if (!subject) return;
    const auto matches = matchesOf(call, *subject);
    if (!matches) return;
    std::string lines;
    for (const RegularExpression::Match& match : *matches)
        lines += std::to_string(match.start + 1) + "|" + std::to_string(match.length) + "\r\n";
    call.variables.SetVariable(argument(call, 3), lines);
}

void strRegexListCommand(CommandCall& call) {
    const std::optional<std::string> subject = subjectOf(call);
    if (!subject) return;
    const auto matches = matchesOf(call, *subject);
    if (!matches) return;
    const std::string& separator = argument(call, 3);
    std::string list;
    for (std::size_t index = 0; index < matches->size(); ++index) {
        // Separators go only between the matched texts, which are copied from the subject by
        // offset.
        if (index > 0) list += separator;
        list.append(*subject, (*matches)[index].start, (*matches)[index].length);
    }
    call.variables.SetVariable(argument(call, 4), list);
}

void strRegexSplitCommand(CommandCall& call) {
    // Argument 2 is always used as text, never as a file name. Each match becomes argument 3, and
    // the text after the last match is kept. "a,b" split on "," with ";" gives "a;b", and no match
    // leaves the subject unchanged.
    const std::string subject = argument(call, 2);
    const auto matches = matchesOf(call, subject);
    if (!matches) return;
    const std::string& separator = argument(call, 3);
    std::string pieces;
    std::size_t pieceStart = 0;
    for (const RegularExpression::Match& match : *matches) {
        pieces.append(subject, pieceStart, match.start - pieceStart);
        pieces += separator;
        pieceStart = match.start + match.length;
    }
    pieces.append(subject, pieceStart);
    call.variables.SetVariable(argument(call, 4), pieces);
}

void strRegexReplaceCommand(CommandCall& call) {
    const std::optional<RegularExpression> expression = expressionOf(call);
    if (!expression) return;
    // Only the exact word: "true" keeps the replacement as it reads.
    const bool isTemplate = argument(call, 4) == "True";
    // Argument 2 is the subject, 3 the replacement, and 5 the target.
    assignOrReport(call, 5,
                   expression->replaceAll(argument(call, 2), argument(call, 3), isTemplate));
}

void strRegexSubstituteCommand(CommandCall& call) {
    const std::optional<RegularExpression> expression = expressionOf(call);
    if (!expression) return;
    // Arguments 2 and 3 go to fillTemplate as given, and the result goes to argument 4.
    assignOrReport(call, 4, expression->fillTemplate(argument(call, 2), argument(call, 3)));
}

void bindRegexCommands(CommandRegistry& registry) {
    registry.bind(CommandId::StrRegexIsMatch, strRegexIsMatchCommand);
    registry.bind(CommandId::StrRegexPos, strRegexPosCommand);
    registry.bind(CommandId::StrRegexList, strRegexListCommand);
    registry.bind(CommandId::StrRegexSplit, strRegexSplitCommand);
    registry.bind(CommandId::StrRegexReplace, strRegexReplaceCommand);
    registry.bind(CommandId::StrRegexSubstitute, strRegexSubstituteCommand);
}

} // namespace tomelet
