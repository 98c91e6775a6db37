#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tomelet {

enum class ArgumentKind : std::uint8_t;

// One built-in command as the player registers it: kinds are letters, one per argument up to
// the maximum ("T" Text, "M" Message, "N" Number, "X" Mixed, "F" FileName, "R" Variable,
// "D" DataFile, "O" ObjName, "I" MenuItem).
struct BuiltInCommand {
    std::string_view name;
    std::int32_t id = 0;
    std::uint8_t minimum = 0;
    std::uint8_t maximum = 0;
    std::string_view kinds;
};

inline constexpr std::size_t BuiltInCommandCount = 214;

// Every built-in command in registration order.
std::span<const BuiltInCommand, BuiltInCommandCount> builtInCommands();

// The kind a letter stands for; ArgumentKind::None for "-" and unknown letters.
ArgumentKind argumentKindFromLetter(char letter);

} // namespace tomelet
