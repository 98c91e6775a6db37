#pragma once

#include "engine/ScriptErrors.h"

#include <cstdint>
#include <string_view>

namespace tomelet {

// Bits of a run's flags.
inline constexpr std::uint8_t RunRefusesPageChange = 0x01;
inline constexpr std::uint8_t RunFromWebBrowser = 0x02;
inline constexpr std::uint8_t RunStartsSuspended = 0x04;

// What a command may ask of the run that executes it. The interpreter's run implements it;
// tests may implement it to call handlers without a script.
class ScriptRun {
public:
    // Reports error `code` the way every command reports failures: [LastError] receives the
    // composed text and the run stops after the current line. `text` and `number` fill the
    // message where its code composes them.
    virtual void ReportError(int code, std::string_view text = {}, long long number = 0) = 0;
    virtual std::uint8_t flags() const = 0;
    // The object name, label, function name or "PlayAction" the run was created with.
    virtual std::string_view name() const = 0;
    // Handles the messages waiting for the window in the middle of a long command, as between
    // two lines (while input is suspended, only an Escape that may close). A run without a
    // window has none to handle.
    virtual void handleWaitingMessages() {}
    // For a command that owns the `count` lines after its own (Menu): runs only the
    // `chosen`-th of them (1-based) and goes on after the last; 0 skips them all. A run
    // without script lines has none to choose from.
    virtual void runOneOfFollowingLines(int /*chosen*/, int /*count*/) {}

protected:
    ~ScriptRun() = default;
};

} // namespace tomelet
