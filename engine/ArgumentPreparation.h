#pragma once

#include "engine/ArgumentKind.h"
#include "engine/ScriptArguments.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tomelet {

class EmbeddedFileMap;
class Package;
class VariableStore;
struct ActionRec;
enum class GroupKind : std::uint8_t;

// What argument preparation reads besides the arguments themselves.
struct ArgumentContext {
    VariableStore& variables;
    const Package* package = nullptr;
    // The test run's file list, when the publication runs as a test run.
    const EmbeddedFileMap* testRunFiles = nullptr;
};

// Prepares one argument of kind `kind` in place; `literal` receives its "!" mark.
void PrepareArgument(ArgumentKind kind, std::string& text, bool& literal,
                     const ArgumentContext& context);

// Prepares the arguments of a command by the record's kinds (not for the built-in commands
// that prepare their own) and records each argument's literal mark. Arguments whose bit is
// set in `settled` are final and are passed over.
void PrepareArguments(const ActionRec& action, GroupKind groupKind, ScriptArguments& arguments,
                      std::array<bool, MaximumArgumentCount>& literal,
                      const ArgumentContext& context, std::uint16_t settled = 0);

// Whether preparing `text` as `kind` leaves it as it is, unmarked, whatever the variables,
// the locale and the package: no reference, no "!", and nothing a formula, a file name or
// a data file would change.
bool preparationKeeps(ArgumentKind kind, std::string_view text);

// Brings the written arguments of a script line as far as preparation by the record's kinds
// can go before the line runs (a "[Name]" variable argument becomes its name), and returns a
// bit for each argument (bit 0 for the first) that is then final. For the built-in commands
// that prepare their own, only the arguments they prepare by the record's kind.
std::uint16_t settleArguments(const ActionRec& action, GroupKind groupKind,
                              WrittenArguments& arguments);

} // namespace tomelet
