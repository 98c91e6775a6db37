#pragma once

#include "engine/ScriptArguments.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tomelet {

struct ActionRec;
class ScriptRun;
class VariableStore;
class Package;

// One execution of a command line: its record, its arguments (prepared by kind before the
// handler sees them), the literal mark of each argument, and the run it belongs to.
struct CommandCall {
    const ActionRec& command;
    ScriptArguments& arguments;
    std::array<bool, MaximumArgumentCount>& literal;
    ScriptRun& run;
    VariableStore& variables;
    const Package* package = nullptr;
    // A bit for each argument (bit 0 for the first) that reached the handler already
    // prepared by its kind; what a self-preparing handler need not prepare again.
    std::uint16_t settled = 0;
};

using CommandHandler = std::function<void(CommandCall&)>;

} // namespace tomelet
