/*
 * Splits the bytes into script lines and reads each in order: it classifies the line, splits its
 * arguments and checks that every argument is a view into that line. Label lines run FindLabel and
 * GotoLineDestination, and EndWhile or EndLoop lines run MatchBackward, each kind capped at
 * SearchesPerKind. One BlockSkipper is fed every line's kind or command word in order, so its
 * skipping state carries from line to line.
 */
#include "engine/ScriptArguments.h"
#include "engine/ScriptBlockSkipper.h"
#include "engine/ScriptBlocks.h"
#include "engine/ScriptCommandWord.h"
#include "engine/ScriptLabels.h"
#include "engine/ScriptLineKind.h"
#include "engine/ScriptText.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Label and backward searches scan the whole script each; a few of them per input keep every
// run short while still reaching every line.
constexpr int SearchesPerKind = 32;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

// Any bytes are a script: every line is read as the interpreter reads it, and each answer must
// point at a line that really has the property asked for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tomelet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptLines lines = ScriptLines(text);
    const int lineCount = static_cast<int>(lines.size());
    BlockSkipper skipper;
    int labelSearches = 0;
    int backwardSearches = 0;
    // GetLine takes numbers from 1, while lines[] is indexed from 0, hence the *found - 1 below.
    for (int number = 1; number <= lineCount; ++number) {
        const std::string_view line = GetLine(lines, number);
        const ClassifiedLine classified = ClassifyLine(line);
        const WrittenArguments arguments = SplitArguments(line);
        check(arguments.count >= 0 && arguments.count <= MaximumArgumentCount);
        // The inner number shadows the line number; arguments are indexed from 1.
        for (int number = 1; number <= arguments.count; ++number)
            check(arguments[number].data() >= line.data() &&
                  arguments[number].data() + arguments[number].size() <= line.data() + line.size());
        // Any count SplitArguments gives must not be flagged by CheckArgumentCount over the full
        // range.
        check(!CheckArgumentCount(arguments.count, 0, MaximumArgumentCount));

        switch (classified.kind) {
        case LineKind::Label:
            if (labelSearches++ < SearchesPerKind) {
                const std::optional<int> found = FindLabel(lines, line);
                // A label line matches itself, so a search must find it here or at an earlier line
                // with the same trimmed text.
                check(found && *found <= number);
                check(equalsIgnoreCase(trimScript(lines[*found - 1]), trimScript(line)));
                // With value_or(1), a destination that is not found passes; only a found line
                // below 1 fails.
                check(GotoLineDestination(lines, line.substr(1)).value_or(1) >= 1);
            }
            break;
        case LineKind::EndWhile:
        case LineKind::EndLoop:
            if (backwardSearches++ < SearchesPerKind) {
                const BlockKind kind =
                    classified.kind == LineKind::EndWhile ? BlockKind::While : BlockKind::Loop;
                // An unmatched end may have no opener; a found one must lie above this line and
                // open the same kind of block.
                if (const std::optional<int> opener = MatchBackward(lines, number, kind)) {
                    check(*opener >= 1 && *opener < number);
                    check(opensBlock(kind, UpperCommandWord(GetLine(lines, *opener))));
                }
            }
            skipper.keyword(classified.kind);
            break;
        case LineKind::Command:
            // While skipping, commands go only to the skipper; otherwise an If, While or Loop
            // command starts a skip, so the skipper is driven through each of its states.
            if (skipper.skipping())
                skipper.command(classified.word, true);
            else if (opensBlock(BlockKind::If, classified.word))
                skipper.begin(SkipState::ToElseOrEndIf);
            else if (opensBlock(BlockKind::While, classified.word))
                skipper.begin(SkipState::ToEndWhile);
            else if (opensBlock(BlockKind::Loop, classified.word))
                skipper.begin(SkipState::ToEndLoop);
            break;
        default:
            skipper.keyword(classified.kind);
            break;
        }
    }
    // Reading one past the last line must give an empty line rather than a fault.
    check(GetLine(lines, lineCount + 1).empty());
    return 0;
}
