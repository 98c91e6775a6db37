#pragma once

#include <cstdint>

namespace tomelet {

// The action sources of the scripts the publication window starts, as the debugger and
// [Self]-less runs know them.
namespace ActionSource {
inline constexpr std::uint8_t pageEnter = 50;
inline constexpr std::uint8_t pageExit = 51;
inline constexpr std::uint8_t startup = 52;
inline constexpr std::uint8_t shutdown = 53;
inline constexpr std::uint8_t activate = 54;
inline constexpr std::uint8_t deactivate = 55;
inline constexpr std::uint8_t pageChange = 56;
inline constexpr std::uint8_t autoReturn = 57;
inline constexpr std::uint8_t resized = 63;
} // namespace ActionSource

} // namespace tomelet
