#pragma once

#include "engine/Comparison.h"
#include "engine/InternedVariable.h"
#include "engine/ScriptArguments.h"
#include "engine/ScriptBlockSkipper.h"
#include "engine/VariableTypes.h"

#include <cstdint>
#include <string_view>

namespace tomelet {

struct ActionRec;
class CommandRegistry;
class VariableStore;
enum class GroupKind : std::uint8_t;

// One side of a compiled comparison or operation: a "[Name]" reference or a written number.
struct CompiledOperand {
    // Empty for a reference.
    std::string_view number;
    // The written number's value.
    std::int64_t value = 0;
    InternedVariable variable;
};

// The common case of a hot command line in a form made once: SetVar and Math of whole numbers
// ("[n]+1", "[i]&2"), If and While comparing whole numbers, the next pass of a Loop, and GoSub
// to a written label, Return, and DefineVar with written texts and no value, which need
// nothing prepared at all. The
// variables are interned, the numbers read as they are written, and no text is prepared. When
// the values at hand are not whole numbers, the line runs as any other.
struct CompiledLine {
    enum class Kind : std::uint8_t { Assign, Math, Compare, LoopStep, GoSub, Return, Define };

    Kind kind = Kind::Assign;
    // + - * / & for Assign and Math.
    char operation = '+';
    ComparisonOperator comparison = ComparisonOperator::Equal;
    // What a false comparison or a finished loop skips to.
    SkipState skip = SkipState::Executing;
    // Math's count of decimals.
    int decimals = 0;
    // Loop's bounds.
    std::int32_t from = 0;
    std::int32_t to = 0;
    CompiledOperand left;
    CompiledOperand right;
    // What SetVar, Math, Loop and DefineVar assign to or define.
    InternedVariable target;
    // GoSub's label as written.
    std::string_view text;
    // DefineVar's type, read from its name once; its format, trimmed, and whether it makes a
    // local variable.
    VariableType type = VariableType::Undefined;
    std::string_view format;
    bool local = false;
};

// Makes `line` the compiled form of a line of the command `action` with the written
// `arguments`, whose views it keeps; false when the line is not one of the common cases, the
// registry does not bind the command's standard handler, or the arguments are not ones the
// command takes (an open quotation mark, a count outside its range).
bool compileLine(const ActionRec& action, GroupKind groupKind, const WrittenArguments& arguments,
                 const CommandRegistry& registry, CompiledLine& line);

enum class CompiledOutcome : std::uint8_t {
    // Nothing was done: the values are not for the compiled form; the line runs as written.
    NotTaken,
    Done,
    // A false comparison or a finished loop: the run skips as `skip` says.
    Skip,
    // The run calls the subroutine the line names, or ends (Return): what only the run can do.
    GoSub,
    Return,
};

// Carries the line out as its command would, when the values allow. `loopContinuing` tells a
// Loop line that EndLoop sent execution back to it; only such a pass is compiled.
CompiledOutcome runCompiledLine(const CompiledLine& line, VariableStore& variables,
                                bool loopContinuing);

} // namespace tomelet
