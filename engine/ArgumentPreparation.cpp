#include "engine/ArgumentPreparation.h"

#include "engine/CommandRegistry.h"
#include "engine/Formula.h"
#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "package/EmbeddedFileMap.h"
#include "package/Package.h"
#include "platform/Paths.h"

#include <algorithm>

namespace tomelet {

namespace {

constexpr std::size_t LargestSpareRoom = 64 * 1024;

bool isFileNameKind(ArgumentKind kind) {
    return kind == ArgumentKind::FileName || kind == ArgumentKind::FileNameAlternative;
}

void expand(ArgumentKind kind, std::string& text, const ArgumentContext& context) {
    if (isFileNameKind(kind) || kind == ArgumentKind::DataFile) {
        text = context.variables.ExpandVariables(trimScript(text));
        if (context.testRunFiles) {
            if (const auto path = context.testRunFiles->resolve(text)) text = *path;
        }
        return;
    }
    // The expansion goes into the room the previous one left behind, and the written text's
    // room is kept for the next: a line's long texts cost no allocation each time it runs.
    // Taken out while in use, so an expansion within this one finds none and makes its own.
    thread_local std::string spare;
    std::string expanded = std::move(spare);
    context.variables.expandVariablesInto(text, expanded, kind == ArgumentKind::Number,
                                          kind == ArgumentKind::Variable);
    spare = std::move(text);
    text = std::move(expanded);
    // A huge text read once is not held on to.
    if (spare.capacity() > LargestSpareRoom) spare = std::string();
}

// Applied after expansion, so a "!" that came from a variable's value marks the argument too.
void takeLiteralMark(std::string& text, bool& literal) {
    literal = text.starts_with('!');
    if (literal) text.erase(0, 1);
}

void evaluateFormula(std::string& text) {
    if (text.size() <= 1 || IsPlainNumber(text)) return;
    FormulaResult result = EvaluateFormula(text, -1, false);
    if (!result.syntaxError) text = std::move(result.text);
}

} // namespace

namespace {

// What preparation does once the references are replaced: the literal mark, formulas, and the
// file names of the package.
void finishArgument(ArgumentKind kind, std::string& text, bool& literal,
                    const ArgumentContext& context, bool hadVariables) {
    switch (kind) {
    case ArgumentKind::Text:
    case ArgumentKind::Message:
        takeLiteralMark(text, literal);
        break;
    case ArgumentKind::Number:
    case ArgumentKind::Mixed:
        takeLiteralMark(text, literal);
        if (!literal) evaluateFormula(text);
        break;
    case ArgumentKind::FileName:
    case ArgumentKind::FileNameAlternative:
        takeLiteralMark(text, literal);
        if (!text.empty() && !hadVariables && !literal && extractFileDrive(text).empty() &&
            context.package)
            text = context.package->reader().ResolveShortName(text);
        break;
    case ArgumentKind::DataFile:
        takeLiteralMark(text, literal);
        if (!hadVariables && !literal) text = std::string(extractFileName(text));
        break;
    case ArgumentKind::None:
    case ArgumentKind::Variable:
    case ArgumentKind::ObjectName:
    case ArgumentKind::MenuItem:
        break;
    }
}

} // namespace

void PrepareArgument(ArgumentKind kind, std::string& text, bool& literal,
                     const ArgumentContext& context) {
    literal = false;
    const bool hadVariables = text.find('[') != std::string::npos;
    if (hadVariables) expand(kind, text, context);
    finishArgument(kind, text, literal, context, hadVariables);
}

bool expandsInPlace(ArgumentKind kind) {
    return !isFileNameKind(kind) && kind != ArgumentKind::DataFile;
}

void PrepareExpandedArgument(ArgumentKind kind, std::string& text, bool& literal,
                             const ArgumentContext& context) {
    literal = false;
    finishArgument(kind, text, literal, context, true);
}

namespace {

ArgumentKind kindOfArgument(const ActionRec& action, int index) {
    return index < action.maximum ? action.kinds[static_cast<std::size_t>(index)]
                                  : ArgumentKind::None;
}

// Plug-in commands never prepare their own, whatever their id.
bool preparesOwnArguments(const ActionRec& action, GroupKind groupKind) {
    return groupKind == GroupKind::BuiltIn &&
           CommandRegistry::preparesOwnArguments(static_cast<CommandId>(action.id));
}

bool isDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char character) { return character >= '0' && character <= '9'; });
}

} // namespace

bool preparationKeeps(ArgumentKind kind, std::string_view text) {
    if (text.find('[') != std::string_view::npos || text.starts_with('!')) return false;
    switch (kind) {
    case ArgumentKind::Text:
    case ArgumentKind::Message:
    case ArgumentKind::None:
    case ArgumentKind::Variable:
    case ArgumentKind::ObjectName:
    case ArgumentKind::MenuItem:
        return true;
    case ArgumentKind::Number:
    case ArgumentKind::Mixed:
        return text.size() <= 1 || isDigits(text);
    case ArgumentKind::FileName:
    case ArgumentKind::FileNameAlternative:
    case ArgumentKind::DataFile:
        return false;
    }
    return false;
}

std::uint16_t settleArguments(const ActionRec& action, GroupKind groupKind,
                              WrittenArguments& arguments) {
    const std::uint16_t candidates =
        preparesOwnArguments(action, groupKind)
            ? CommandRegistry::ownArgumentsPreparedByKind(static_cast<CommandId>(action.id))
            : std::uint16_t(0xFFFF);
    std::uint16_t settled = 0;
    const int count = std::min(arguments.count, MaximumArgumentCount);
    for (int index = 0; index < count; ++index) {
        if (!(candidates & (1U << index))) continue;
        const ArgumentKind kind = kindOfArgument(action, index);
        std::string_view& text = arguments.values[static_cast<std::size_t>(index)];
        if (preparationKeeps(kind, text)) {
            settled |= static_cast<std::uint16_t>(1U << index);
            continue;
        }
        // "[Name]" names the variable Name, whatever the variables hold.
        if (kind == ArgumentKind::Variable && text.size() > 2 && text.front() == '[' &&
            text.back() == ']' && text.find_first_of("[]", 1) == text.size() - 1) {
            text = text.substr(1, text.size() - 2);
            settled |= static_cast<std::uint16_t>(1U << index);
        }
    }
    return settled;
}

void PrepareArguments(const ActionRec& action, GroupKind groupKind, ScriptArguments& arguments,
                      std::array<bool, MaximumArgumentCount>& literal,
                      const ArgumentContext& context, std::uint16_t settled,
                      std::uint16_t expanded) {
    literal.fill(false);
    if (preparesOwnArguments(action, groupKind)) return;
    const int count = std::min(arguments.count, MaximumArgumentCount);
    for (int index = 0; index < count; ++index) {
        if (settled & (1U << index)) continue;
        if (expanded & (1U << index))
            PrepareExpandedArgument(kindOfArgument(action, index), arguments.values[index],
                                    literal[index], context);
        else
            PrepareArgument(kindOfArgument(action, index), arguments.values[index], literal[index],
                            context);
    }
}

std::uint16_t argumentsExpandedBeforehand(const ActionRec& action, GroupKind groupKind,
                                          const WrittenArguments& arguments, std::uint16_t settled,
                                          std::uint16_t flat) {
    if (preparesOwnArguments(action, groupKind)) return 0;
    const int count = std::min(arguments.count, MaximumArgumentCount);
    for (int index = 0; index < count; ++index) {
        if (settled & (1U << index)) continue;
        const bool hasReferences =
            arguments.values[static_cast<std::size_t>(index)].find('[') != std::string_view::npos;
        // Expanded in order, or not at all: reading some system variables has effects, and a
        // text the general expansion reads must not come after one read beforehand.
        if (hasReferences &&
            (!(flat & (1U << index)) || !expandsInPlace(kindOfArgument(action, index))))
            return 0;
    }
    return static_cast<std::uint16_t>(flat & ~settled);
}

} // namespace tomelet
