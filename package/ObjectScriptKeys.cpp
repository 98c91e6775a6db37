/*
 * Maps the thirteen script-holding publication keys to the names under which objects store them.
 */
#include "package/ObjectScriptKeys.h"

namespace tomelet {

std::optional<std::string_view> objectScriptKeyName(PublicationKey key) {
    using Key = PublicationKey;
    // The names do not all share a prefix: DBLCLICK, DROPACTION, CHANGINGACTION and NAVCOMPACTION
    // lack OBJ. The returned views point at string literals, so they stay valid for the whole run.
    switch (key) {
    case Key::Action:
        return "OBJACTION";
    case Key::RightClickAction:
        return "OBJRACTION";
    case Key::EnterAction:
        return "OBJENTERACTION";
    case Key::ExitAction:
        return "OBJEXITACTION";
    case Key::DoubleClickAction:
        return "DBLCLICK";
    case Key::SetFocusAction:
        return "OBJSETFOCUSACTION";
    case Key::LoseFocusAction:
        return "OBJLOSEFOCUSACTION";
    case Key::DropAction:
        return "DROPACTION";
    case Key::DoneAction:
        return "OBJDONEACTION";
    case Key::ChangingAction:
        return "CHANGINGACTION";
    case Key::NavigationCompleteAction:
        return "NAVCOMPACTION";
    case Key::PlayAction:
        return "OBJPLAYACTION";
    case Key::CancelAction:
        return "OBJCANCELACTION";
    default:
        return std::nullopt;
    }
}

} // namespace tomelet
