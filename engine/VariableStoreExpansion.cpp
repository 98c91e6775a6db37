/*
 * Replaces bracketed variable references in a text with values read from the local list, then the
 * global list, then the system variables, and a "#NN" name with a character. A text whose
 * references hold no other references is expanded in one pass, but only after the whole text has
 * been checked. Any other text goes to the general expansion, which reads values through the same
 * appendValue. Each public entry point starts with an unread clock that the first system variable
 * fills, so every clock value of one call agrees.
 */
#include "engine/LenientNumber.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"

#include <algorithm>
#include <chrono>

namespace tomelet {

namespace {

// The character a "#NN" name stands for: NN read as an integer, clamped to 0..255.
char escapedCharacter(std::string_view digits) {
    // For example, "#65" reads 65, "#300" is clamped to 255 and "#-5" to 0.
    const std::int32_t code = readIntegerOrZero(digits);
    return static_cast<char>(static_cast<unsigned char>(std::clamp(code, 0, 255)));
}

} // namespace

void VariableStore::appendValue(std::string_view name, std::string& target,
                                std::optional<ExpansionTime>& now) const {
    // A kept name appends nothing, so a numeric expansion turns it into '0'.
    if (keptFromRun(name)) return;
    bool local = false;
    if (const VarLine* line = findVariable(name, local)) {
        target += line->value();
        return;
    }
    if (systemVariables_ && systemVariables_->access(name) != SystemVariableSource::Access::None) {
        // The clock is read only when a system variable is actually reached, and at most once per
        // call, because `now` is shared by every reference of the text.
        if (!now) now = std::chrono::system_clock::now();
        target += systemVariables_->read(name, *now);
        return;
    }
    // A name found nowhere that does not start with '#' appends nothing.
    if (!name.empty() && name.front() == '#') target += escapedCharacter(name.substr(1));
}

bool VariableStore::expandFlatReferences(std::string_view text, bool numeric, bool nameOnly,
                                         std::string& expanded,
                                         std::optional<ExpansionTime>& now) const {
    // The whole text is checked before anything is read: reading some system variables has
    // effects, which must not happen twice when the general expansion takes over. A text
    // without references passes too.
    if (text.find_first_of("[]") != std::string_view::npos && !hasOnlyFlatReferences(text))
        return false;
    expandCheckedReferences(text, numeric, nameOnly, expanded, now);
    return true;
}

void VariableStore::expandCheckedReferences(std::string_view text, bool numeric, bool nameOnly,
                                            std::string& expanded,
                                            std::optional<ExpansionTime>& now) const {
    // Gives the index of the next '[' or ']' at or after `from`, or text.size(); the text has
    // passed the flat check, so the bracket after an opening one closes it.
    const auto nextBracket = [text](std::size_t from) {
        while (from < text.size() && text[from] != '[' && text[from] != ']')
            ++from;
        return from;
    };
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = nextBracket(position);
        expanded.append(text, position, open - position);
        if (open == text.size()) break;
        const std::size_t close = nextBracket(open + 1);
        // For "[Total]+1": open is 0, close is 6, the name is "Total", and position becomes 7, so
        // "+1" is copied on the next pass.
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (nameOnly) {
            expanded += name;
        } else {
            const std::size_t before = expanded.size();
            appendValue(name, expanded, now);
            // An empty value becomes "0", so "[Missing]+1" expands to "0+1".
            if (numeric && expanded.size() == before) expanded += '0';
        }
        position = close + 1;
    }
}

void VariableStore::expandFlatText(std::string_view text, std::string& expanded, bool numeric,
                                   bool nameOnly) const {
    std::optional<ExpansionTime> now;
    // Cleared because the caller's string is reused and the expansion only appends to it.
    expanded.clear();
    expandCheckedReferences(text, numeric, nameOnly, expanded, now);
}

std::string VariableStore::ExpandVariables(std::string_view text, bool numeric,
                                           bool nameOnly) const {
    std::string expanded;
    expandVariablesInto(text, expanded, numeric, nameOnly);
    return expanded;
}

void VariableStore::expandVariablesInto(std::string_view text, std::string& expanded, bool numeric,
                                        bool nameOnly) const {
    std::optional<ExpansionTime> now;
    // Most texts hold only references without others inside ("[Count]", "[Total]+1"), or
    // none; they are expanded in one pass, the others by the general expansion.
    expanded.clear();
    if (!expandFlatReferences(text, numeric, nameOnly, expanded, now)) {
        // The flat check read nothing when it failed, so `now` is still unread and no system
        // variable has been read twice.
        expanded = expandVariableReferences(
            text, numeric, nameOnly,
            [&](std::string_view name, std::string& target) { appendValue(name, target, now); });
    }
}

std::string VariableStore::LookupVariable(std::string_view name) const {
    std::string value;
    std::optional<ExpansionTime> now;
    // Uses the same search order, so an unknown name gives the empty text.
    appendValue(name, value, now);
    return value;
}

} // namespace tomelet
