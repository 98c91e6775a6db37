#pragma once

#include "engine/CommandRegistry.h"
#include "engine/ScriptArguments.h"
#include "engine/ScriptLineKind.h"
#include "engine/ScriptText.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tomelet {

// What one line reads as, worked out the first time a run reaches it: the kind, the upper-case
// command word, the registry's record for the word, the arguments as written (before their
// preparation, which depends on variables and so happens on every execution), and for an
// EndWhile or EndLoop the line of the opener it closes.
struct ParsedLine {
    bool parsed = false;
    LineKind kind = LineKind::Empty;
    std::string word;
    ActionLookup lookup;
    // The registry revision `lookup` was made in.
    std::optional<std::uint64_t> lookupRevision;
    ScriptArguments arguments;
    // The arguments as far as they can be prepared before the line runs, for the command of
    // `lookup`, and a bit for each that is final.
    ScriptArguments settledArguments;
    std::uint16_t settledMask = 0;
    std::optional<int> opener;
};

// A script split into lines, with the textual work on each line done once however often the
// line runs. Shared by every run of the same text; lines are parsed when first reached.
class ParsedScript {
public:
    explicit ParsedScript(std::string_view text);

    const ScriptLines& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    bool announcedToDebugger() const { return announced_; }
    // Line `number` (1..lineCount()); an empty line outside that range. The lookup is made
    // again whenever the registry's commands have changed since.
    const ParsedLine& line(int number, const CommandRegistry& registry) const;

private:
    void parse(ParsedLine& entry, int number) const;

    ScriptLines lines_;
    bool announced_;
    mutable std::vector<ParsedLine> parsed_;
    ParsedLine outside_;
};

} // namespace tomelet
