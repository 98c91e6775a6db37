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

// Whether an argument of `kind` has its references replaced as they stand (file names are
// trimmed first), so that the replacement can be made ahead of the rest of its preparation.
bool expandsInPlace(ArgumentKind kind);

// PrepareArgument for a text whose references were replaced already: the rest of it.
void PrepareExpandedArgument(ArgumentKind kind, std::string& text, bool& literal,
                             const ArgumentContext& context);

// Prepares the arguments of a command by the record's kinds (not for the built-in commands
// that prepare their own) and records each argument's literal mark. Arguments whose bit is
// set in `settled` are final and are passed over; those set in `expanded` hold their
// references' values already.
void PrepareArguments(const ActionRec& action, GroupKind groupKind, ScriptArguments& arguments,
                      std::array<bool, MaximumArgumentCount>& literal,
                      const ArgumentContext& context, std::uint16_t settled = 0,
                      std::uint16_t expanded = 0);

// Of the written arguments that are not settled, those (a bit each) whose references may be
// replaced before preparation: every argument with references must be in `flat` and expand
// in place, or none is.
std::uint16_t argumentsExpandedBeforehand(const ActionRec& action, GroupKind groupKind,
                                          const WrittenArguments& arguments, std::uint16_t settled,
                                          std::uint16_t flat);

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
