#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// The media error codes scripts see in [MCIResult]; the numbering of the classic media
// control interface, which publications compare against.
namespace MediaError {
inline constexpr int None = 0;
inline constexpr int InvalidDeviceId = 257;
inline constexpr int UnrecognizedKeyword = 259;
inline constexpr int UnrecognizedCommand = 261;
inline constexpr int Hardware = 262;
inline constexpr int InvalidDeviceName = 263;
inline constexpr int MissingCommandString = 267;
inline constexpr int BadInteger = 270;
inline constexpr int MissingParameter = 273;
inline constexpr int UnsupportedFunction = 274;
inline constexpr int FileNotFound = 275;
inline constexpr int DeviceNotReady = 276;
inline constexpr int Internal = 277;
inline constexpr int OutOfRange = 282;
inline constexpr int DuplicateAlias = 289;
inline constexpr int BadConstant = 290;
inline constexpr int MissingDeviceName = 292;
inline constexpr int BadTimeFormat = 293;
inline constexpr int CannotPlayFile = 296;
} // namespace MediaError

// The text of a code, starting with the word "MCI:" as the classic texts do; unknown codes
// have a text too.
std::string mediaErrorText(int code);

// The text as the sound and video commands report it: without its first word.
std::string mediaErrorTextWithoutFirstWord(int code);

} // namespace tomelet
