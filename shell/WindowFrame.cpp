/*
 * Turns the stored window style number and the window property bit mask into the frame the
 * publication window gets. windowStyleFrom maps 1 to 3 to the special styles and every other value
 * to Normal. windowFrameFor then reads the bits: movable counts for every style, but most bits
 * only shape a Normal window.
 */
#include "shell/WindowFrame.h"

namespace tomelet {
namespace {

namespace Bit {
constexpr std::int32_t TitleBar = 1;
constexpr std::int32_t Sizeable = 2;
constexpr std::int32_t Movable = 4;
constexpr std::int32_t SystemMenu = 8;
constexpr std::int32_t Minimize = 16;
constexpr std::int32_t Maximize = 32;
constexpr std::int32_t CloseDisabled = 128;
} // namespace Bit

} // namespace

WindowStyle windowStyleFrom(std::int32_t value) {
    switch (value) {
    case 1:
        return WindowStyle::FullScreen;
    case 2:
        return WindowStyle::Shaped;
    case 3:
        return WindowStyle::WorkArea;
    default:
        return WindowStyle::Normal;
    }
}

// Full-screen and work-area windows keep only `movable`, and a shaped window, which has no title
// bar, moves by dragging whenever it is movable. For a Normal window the buttons and the disabled
// close need the system menu bit: properties 153 (1+8+16+128) give a title bar, system menu,
// minimize button, disabled close and thin border, but no dragging.
WindowFrame windowFrameFor(WindowStyle style, std::int32_t properties) {
    WindowFrame frame;
    frame.movable = (properties & Bit::Movable) != 0;
    if (style == WindowStyle::Shaped) frame.dragMoves = frame.movable;
    if (style != WindowStyle::Normal) return frame;

    frame.titleBar = (properties & Bit::TitleBar) != 0;
    frame.sizeable = (properties & Bit::Sizeable) != 0;
    frame.thinBorder = !frame.sizeable;
    frame.systemMenu = (properties & Bit::SystemMenu) != 0;
    frame.minimizeButton = frame.systemMenu && (properties & Bit::Minimize) != 0;
    frame.maximizeButton = frame.systemMenu && (properties & Bit::Maximize) != 0;
    frame.closeDisabled = frame.systemMenu && (properties & Bit::CloseDisabled) != 0;
    frame.dragMoves = frame.movable && !frame.titleBar;
    return frame;
}

} // namespace tomelet
