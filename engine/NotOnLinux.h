#pragma once

#include "engine/BuiltInCommands.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace tomelet {

// Why each command with the NotOnLinux trait can never be carried out here.
inline constexpr std::array NotOnLinuxReasons{
    std::pair{CommandId::FlashGotoFrame,
              std::string_view("Ruffle, the Flash player here, cannot move a movie to a frame")},
    std::pair{CommandId::FlashForward,
              std::string_view("Ruffle, the Flash player here, cannot move a movie to a frame")},
    std::pair{CommandId::FlashBack,
              std::string_view("Ruffle, the Flash player here, cannot move a movie to a frame")},
    std::pair{CommandId::FlashGetVar,
              std::string_view("Ruffle, the Flash player here, cannot read a movie's variables")},
    std::pair{CommandId::FlashSetVar,
              std::string_view("Ruffle, the Flash player here, cannot set a movie's variables")},
};

// The reason for a NotOnLinux command; empty for any other.
constexpr std::string_view notOnLinuxReason(CommandId id) {
    for (const auto& [command, reason] : NotOnLinuxReasons)
        if (command == id) return reason;
    return {};
}

static_assert(
    [] {
        for (const BuiltInCommand& command : BuiltInCommands)
            if (hasTrait(command.id, CommandTrait::NotOnLinux) ==
                notOnLinuxReason(command.id).empty())
                return false;
        return true;
    }(),
    "every NotOnLinux command has a reason, and only those");

// "<name> is not available on Linux: <reason>."
inline std::string notOnLinuxText(std::string_view name, CommandId id) {
    return std::string(name) + " is not available on Linux: " + std::string(notOnLinuxReason(id)) +
           ".";
}

} // namespace tomelet
