#pragma once

#include <cstdint>

namespace tomelet {

// How a command's argument is prepared before the command sees it.
enum class ArgumentKind : std::uint8_t {
    None = 0,
    Text = 1,
    Message = 2,
    Number = 3,
    Mixed = 4,
    FileName = 5,
    Variable = 6,
    DataFile = 7,
    ObjectName = 8,
    MenuItem = 9,
    FileNameAlternative = 10,
};

// The kind a letter of the built-in command list stands for ("T" Text, "M" Message,
// "N" Number, "X" Mixed, "F" FileName, "R" Variable, "D" DataFile, "O" ObjName, "I" MenuItem);
// ArgumentKind::None for any other letter.
constexpr ArgumentKind argumentKindFromLetter(char letter) {
    switch (letter) {
    case 'T':
        return ArgumentKind::Text;
    case 'M':
        return ArgumentKind::Message;
    case 'N':
        return ArgumentKind::Number;
    case 'X':
        return ArgumentKind::Mixed;
    case 'F':
        return ArgumentKind::FileName;
    case 'R':
        return ArgumentKind::Variable;
    case 'D':
        return ArgumentKind::DataFile;
    case 'O':
        return ArgumentKind::ObjectName;
    case 'I':
        return ArgumentKind::MenuItem;
    default:
        return ArgumentKind::None;
    }
}

} // namespace tomelet
