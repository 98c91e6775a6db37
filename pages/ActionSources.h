#pragma once

#include <cstdint>

namespace tomelet {

// The action sources of the scripts the publication window starts, as the debugger and
// [Self]-less runs know them.
namespace ActionSource {
inline constexpr std::uint8_t PageEnter = 50;
inline constexpr std::uint8_t PageExit = 51;
inline constexpr std::uint8_t Startup = 52;
inline constexpr std::uint8_t Shutdown = 53;
inline constexpr std::uint8_t Activate = 54;
inline constexpr std::uint8_t Deactivate = 55;
inline constexpr std::uint8_t PageChange = 56;
inline constexpr std::uint8_t AutoReturn = 57;
inline constexpr std::uint8_t Resized = 63;
} // namespace ActionSource

} // namespace tomelet
