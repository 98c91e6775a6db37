#pragma once

#include "engine/ScriptErrors.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

inline constexpr int MaximumArgumentCount = 10;

// The arguments a command receives, prepared for this execution of its line.
struct ScriptArguments {
    // Arguments 1..count in values[0..count-1]; the rest are empty.
    std::array<std::string, MaximumArgumentCount> values;
    int count = 0;

    // Argument `number` (1-based); empty outside 1..10. Inline: commands read their
    // arguments through it on every line.
    const std::string& operator[](int number) const {
        if (number < 1 || number > MaximumArgumentCount) return none();
        return values[static_cast<std::size_t>(number) - 1];
    }

private:
    static const std::string& none();
};

// The arguments of a line as written: views into the line's text.
struct WrittenArguments {
    std::array<std::string_view, MaximumArgumentCount> values;
    int count = 0;
    // The line ends inside an open argument (error -1).
    bool unclosed = false;

    bool ok() const { return !unclosed; }
    // Argument `number` (1-based); empty outside 1..10.
    std::string_view operator[](int number) const {
        if (number < 1 || number > std::min(count, MaximumArgumentCount)) return {};
        return values[static_cast<std::size_t>(number) - 1];
    }
};

// Takes the double-quoted texts of a line; text outside quotes, the command word included, is
// ignored. A double quote cannot be written inside an argument (scripts use [#34]). Reading
// stops after the tenth argument, so what follows it is never examined.
WrittenArguments SplitArguments(std::string_view line);

// Error -2 naming `minimum`.
ScriptError WrongArgumentCountError(int minimum);

// Error -2 naming `minimum` when `count` lies outside minimum..maximum. Inline: every command
// line a script runs is checked.
inline std::optional<ScriptError> CheckArgumentCount(int count, int minimum, int maximum) {
    if (count >= minimum && count <= maximum) return std::nullopt;
    return WrongArgumentCountError(minimum);
}

} // namespace tomelet
