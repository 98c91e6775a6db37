#pragma once

#include "engine/ScriptArguments.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tomelet {

struct ActionRec;
class ScriptRun;
class VariableStore;
class Package;
class ParsedScript;
struct ParsedLine;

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
    // The script line the call comes from, when it comes from one: a handler that prepares
    // its own arguments finds there which of them were checked to expand in one pass.
    const ParsedScript* script = nullptr;
    const ParsedLine* line = nullptr;

    // Argument `index` (0-based) as written, with its references replaced (`numeric`,
    // `nameOnly` as for VariableStore::expandVariablesInto), into `expanded`; false, without
    // writing, when the line did not find it flat and the handler expands the text itself.
    bool expandWritten(int index, std::string& expanded, bool numeric, bool nameOnly) const;
};

using CommandHandler = std::function<void(CommandCall&)>;

} // namespace tomelet
