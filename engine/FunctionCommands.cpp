#include "engine/FunctionCommands.h"

#include "engine/ActionEval.h"
#include "engine/ArgumentPreparation.h"
#include "engine/LenientNumber.h"
#include "engine/ScriptLanguage.h"
#include "engine/TextReplace.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

#include <optional>
#include <vector>

namespace tomelet {

namespace {

// The object "Publication" of a function in a script language.
class FunctionPublication final : public ScriptPublication {
public:
    FunctionPublication(Interpreter& interpreter, std::string language)
        : interpreter_(interpreter), language_(std::move(language)) {}

    bool execAction(std::string_view script) override {
        interpreter_.RunScript(fromUtf8(script), 0, FunctionSource, language_);
        return true;
    }
    std::string getVar(std::string_view name) override {
        return toUtf8(interpreter_.variables().ExpandVariables(BracketName(fromUtf8(name))));
    }
    void setVar(std::string_view name, std::string_view value) override {
        interpreter_.variables().SetVariable(fromUtf8(name), fromUtf8(value));
    }

private:
    Interpreter& interpreter_;
    std::string language_;
};

int scriptTimeout(const VariableStore& variables) {
    const std::string setting = variables.LookupVariable("WSHTimeOut");
    if (setting.empty()) return DefaultScriptTimeoutMilliseconds;
    return readInteger(setting).value_or(DefaultScriptTimeoutMilliseconds);
}

void runInScriptLanguage(TActionEval& run, const std::string& language, std::string_view body) {
    Interpreter& interpreter = run.interpreter();
    VariableStore& variables = interpreter.variables();
    std::string error;
    ScriptLanguageEngine* engine = loadScriptLanguageEngine(error);
    if (!engine) {
        variables.SetLastError(error);
        return;
    }
    if (!engine->supports(language)) {
        variables.SetLastError("Functions in " + language +
                               " cannot run in this player: write them in JavaScript (or "
                               "JScript) or in the action language.");
        return;
    }
    FunctionPublication publication(interpreter, language);
    const std::optional<ScriptFailure> failure =
        engine->execute(toUtf8(body), publication, scriptTimeout(variables));
    if (!failure) return;
    const std::string description = fromUtf8(failure->description);
    variables.SetLastError(description);
    if (interpreter.errorsGoToObserver() &&
        !interpreter.reportToDebugger(run, description, false, failure->line,
                                      ScriptLanguageErrorSource))
        return;
    run.endQuietly(-1);
}

void callCommand(CommandCall& call) {
    TActionEval& run = actionRunOf(call.run);
    Interpreter& interpreter = run.interpreter();
    const ArgumentContext context = interpreter.argumentContext();
    std::string file = call.arguments[1];
    bool literal = false;
    if ((call.settled & 1U) == 0) PrepareArgument(ArgumentKind::FileName, file, literal, context);
    TFunctionLoader& loader = interpreter.functionLoader();
    if (!loader.LoadFunction(file, interpreter.functionSource())) {
        run.ReportError(MissingFunctionCode, file);
        return;
    }
    // A copy: the function may call another, which replaces the one loaded.
    const FunctionDefinition function = loader.function();
    const int parameterCount = static_cast<int>(function.parameterCount);
    if (parameterCount > 0 && call.arguments.count != parameterCount + 1) {
        run.ReportError(WrongArgumentCountCode, {}, parameterCount);
        return;
    }
    const bool actionLanguage = equalsIgnoreCase(function.language, ActionLanguageName);
    std::string body = function.body;
    std::vector<LocalStart> locals;
    for (int index = 0; index < parameterCount; ++index) {
        const FunctionParameter& parameter = function.parameters[std::size_t(index)];
        std::string value = call.arguments[index + 2];
        PrepareArgument(parameter.kind, value, literal, context);
        // A variable is passed by reference: the body names the caller's variable itself.
        if (parameter.kind == ArgumentKind::Variable)
            body = replaceAll(body, parameter.name, BracketName(value), false);
        else if (!actionLanguage)
            body = replaceAll(body, parameter.name, value, false);
        else if (!parameter.name.empty())
            locals.emplace_back(parameter.name, std::move(value));
    }
    if (actionLanguage)
        interpreter.RunFunction(body, run.flags(), file, locals, &run);
    else
        runInScriptLanguage(run, function.language, body);
}

} // namespace

void bindFunctionCommands(CommandRegistry& registry) {
    registry.bind(CommandId::Call, callCommand);
}

} // namespace tomelet
