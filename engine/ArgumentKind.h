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

} // namespace tomelet
