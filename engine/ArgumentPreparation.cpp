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
    text = context.variables.ExpandVariables(text, kind == ArgumentKind::Number,
                                             kind == ArgumentKind::Variable);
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

void CommandRegistry::PrepareArgument(ArgumentKind kind, std::string& text, bool& literal,
                                      const ArgumentContext& context) {
    literal = false;
    const bool hadVariables = text.find('[') != std::string::npos;
    if (hadVariables) expand(kind, text, context);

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
            text = context.package->ResolveShortName(text);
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

void CommandRegistry::PrepareArguments(const ActionRec& action, GroupKind groupKind,
                                       ScriptArguments& arguments,
                                       std::array<bool, MaximumArgumentCount>& literal,
                                       const ArgumentContext& context) {
    literal.fill(false);
    if (groupKind == GroupKind::BuiltIn && preparesOwnArguments(action.id)) return;
    const int count = std::min(arguments.count, MaximumArgumentCount);
    for (int index = 0; index < count; ++index) {
        const ArgumentKind kind = index < action.maximum ? action.kinds[index] : ArgumentKind::None;
        PrepareArgument(kind, arguments.values[index], literal[index], context);
    }
}

} // namespace tomelet
