#pragma once

#include <cstdint>
#include <string_view>

namespace tomelet {

// What the publication window asks of the scripting that plays in it: its scripts and
// subroutines run, and it hears of the window's events. The player's scripting implements it
// and sets itself on the window once; the window without one runs no script. Each call has
// nothing to do by default.
class WorkFormHost {
public:
    virtual ~WorkFormHost() = default;

    // Starts a script run to its end: the interpreter's RunEventScript. `objectType` is the
    // type of the object whose event it is, or the one its source gives.
    virtual void runScript(std::string_view /*script*/, std::uint8_t /*flags*/,
                           std::uint8_t /*source*/, int /*objectType*/, std::string_view /*name*/) {
    }
    // Runs the subroutine of that label of the publication's subroutine script, if there is
    // one.
    virtual void runSubroutine(std::string_view /*label*/, std::uint8_t /*flags*/) {}
    // F1 with a help file: the help's contents.
    virtual void helpKey() {}
    // After the first-paint start, once the start page shows.
    virtual void started() {}
    // After a page change, once the page shows: its index.
    virtual void pageShown(int /*pageIndex*/) {}
    // The publication's events plug-ins hear of: a message code and its value.
    virtual void plugInMessage(std::int32_t /*code*/, std::int32_t /*value*/) {}
    // 0 normal, 1 on top, 2 at the bottom.
    virtual void windowOrderChanged(int /*order*/) {}
    // The window was minimised (true) or restored from it (false).
    virtual void minimisedChanged(bool /*minimised*/) {}
    // Whether a mail is being sent: closing then asks first, since it would cancel the mail.
    virtual bool sendingMail() const { return false; }
    // Once the close query has passed: the floating windows close, unless a chain keeps them.
    virtual void closeFloatingWindows() {}
    // With the timers: every sound, video and cartoon stops.
    virtual void stopMedia() {}
    // After the close sequence: the player ends with the window's exit code.
    virtual void closed() {}
    // After a chained close: whoever holds parts of the publication (its pages, settings,
    // texts) takes the next one's.
    virtual void publicationReplaced() {}
};

} // namespace tomelet
