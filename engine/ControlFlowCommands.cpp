/*
 * Implements the commands that steer a script run and binds them to the registry. Block commands
 * do not jump by themselves: when a condition fails or a loop ends, they start a skip state on the
 * running TActionEval, which then passes over lines up to the matching Else, EndIf, EndWhile or
 * EndLoop. If and While compare two operands with one written operator. IfEx and WhileEx instead
 * hand their whole raw argument to EvaluateCondition. The commands reach the TActionEval that
 * executes the line through runOf.
 */
#include "engine/ControlFlowCommands.h"

#include "engine/ActionEval.h"
#include "engine/BooleanWords.h"
#include "engine/Comparison.h"
#include "engine/ConditionExpression.h"
#include "engine/InputLock.h"
#include "engine/IntegerArgument.h"
#include "engine/ScriptBlocks.h"
#include "engine/ScriptHost.h"
#include "engine/ScriptLabels.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/FileIO.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace tomelet {

namespace {

TActionEval& runOf(CommandCall& call) {
    return actionRunOf(call.run);
}

// The If and While comparison: both sides upper-cased unless marked literal, compared as
// numbers only when neither is. An unknown operator stops the run.
bool comparisonHolds(CommandCall& call) {
    // literal[0] and literal[2] are the flags of the left and right operands, which are
    // arguments[1] and arguments[3]. arguments[2] is the operator.
    const bool literalLeft = call.literal[0];
    const bool literalRight = call.literal[2];
    const std::string& operatorText = call.arguments[2];
    const std::optional<ComparisonOperator> code = comparisonOperatorOfText(operatorText);
    if (!code) {
        call.run.ReportError(InvalidOperatorCode, operatorText);
        return false;
    }
    // Upper case changes no digit or sign: such texts, numbers mostly, are compared as they are.
    const CodePage& codePage = CodePage::current();
    const auto keepsCase = [&codePage](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [&codePage](char byte) { return codePage.upper(byte) == byte; });
    };
    std::string upperLeft;
    std::string upperRight;
    const std::string& writtenLeft = call.arguments[1];
    const std::string& writtenRight = call.arguments[3];
    // upperLeft and upperRight hold the upper-cased copies, so that the views stay valid until
    // Compare returns. A text that upper-casing would not change is viewed directly and never
    // copied.
    const std::string_view left =
        literalLeft || keepsCase(writtenLeft) ? writtenLeft : (upperLeft = upper(writtenLeft));
    const std::string_view right =
        literalRight || keepsCase(writtenRight) ? writtenRight : (upperRight = upper(writtenRight));
    // Numbers are compared as numbers only when neither side is literal. A literal operand makes
    // the comparison textual for both sides.
    return Compare(left, right, *code, !literalLeft && !literalRight);
}

bool conditionHolds(CommandCall& call) {
    return EvaluateCondition(call.arguments[1], runOf(call).interpreter().argumentContext(),
                             call.run);
}

void ifCommand(CommandCall& call, bool holds) {
    if (!holds) runOf(call).beginSkip(SkipState::ToElseOrEndIf);
}

void whileCommand(CommandCall& call, bool holds) {
    if (!holds) runOf(call).beginSkip(SkipState::ToEndWhile);
}

// On the first pass (not continuing), the counter is only set to the start value. On each later
// pass, it moves one step toward the end value, or the loop ends.
void loopCommand(CommandCall& call) {
    TActionEval& run = runOf(call);
    const std::string& variable = call.arguments[3];
    const bool continuing = run.takeLoopContinue();
    if (variable.empty()) {
        run.ReportError(LoopNeedsVariableCode);
        return;
    }
    // The start value is read on every pass, because it chooses the counting direction below.
    const std::int64_t from = integerArgument(call.arguments[1]);
    if (!continuing) {
        call.variables.SetVariable(variable, std::to_string(from));
        return;
    }
    const std::int64_t to = integerArgument(call.arguments[2]);
    // Found once for reading and assigning. A name that is not its own reference is read by
    // its text, as a lookup would.
    const VariableStore::Slot counter = call.variables.findSlot(variable);
    const std::int64_t value =
        integerArgument(counter.line && counter.name == variable
                            ? std::string_view(counter.line->value())
                            : std::string_view(call.variables.LookupVariable(variable)));
    // From 1 to 3, the counter is set to 1, then steps to 2, then to 3. At 3 it is no longer below
    // 3, so the run skips to EndLoop. From 5 to 2 it counts down. When from equals to, the test is
    // to < value, which fails at once, so the loop ends on its first continuing pass.
    if (from < to ? value < to : to < value)
        call.variables.assignSlot(counter, std::to_string(from < to ? value + 1 : value - 1));
    else
        run.beginSkip(SkipState::ToEndLoop);
}

void exitCommand(CommandCall& call, BlockKind kind, SkipState skip) {
    TActionEval& run = runOf(call);
    // MatchBackward looks back from the current line for an open block of this kind. Without one,
    // the Exit is an error and nothing is skipped.
    if (MatchBackward(run.lines(), run.currentLine(), kind))
        run.beginSkip(skip);
    else
        run.ReportError(ExitOutsideLoopCode);
}

void gotoLineCommand(CommandCall& call) {
    TActionEval& run = runOf(call);
    const std::string& argument = call.arguments[1];
    // A line number wins over a label with the same text. A label continues at the line after it,
    // so the label line itself is not run again.
    if (const std::optional<int> number = GotoLineNumber(argument))
        run.continueAt(*number);
    else if (const std::optional<int> label = run.findLabel(argument))
        run.continueAt(*label + 1);
    else
        run.ReportError(MissingLabelCode);
}

void goSubCommand(CommandCall& call) {
    TActionEval& run = runOf(call);
    // The subroutine runs with this run's flags and with this run as its caller.
    if (!run.interpreter().RunSubroutine(call.arguments[1], run.flags(), &run))
        run.ReportError(MissingSubroutineCode);
}

// The text of the file a PlayAction argument names, when it names one; otherwise the argument
// is the script itself, and runs without a copy (it may be a long one).
std::optional<std::string> playedFile(const std::string& argument) {
    // An argument that contains a line break is always taken as script text, never as a file name.
    if (argument.empty() || argument.find_first_of("\r\n") != std::string::npos) return {};
    const std::filesystem::path path = resolvePublicationPath(argument);
    std::error_code error;
    // A missing, non-regular or unreadable file also leaves the argument to run as the script.
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::string script;
    if (readFile(path, script) != 0) return {};
    return script;
}

void playActionCommand(CommandCall& call) {
    TActionEval& run = runOf(call);
    const std::string& argument = call.arguments[1];
    const std::optional<std::string> file = playedFile(argument);
    run.interpreter().RunScript(file ? *file : argument, 0, PlayActionSource, "PlayAction", &run);
}

void delayCommand(CommandCall& call) {
    TActionEval& run = runOf(call);
    Interpreter& interpreter = run.interpreter();
    const std::int32_t milliseconds = integerArgument(call.arguments[1]);
    // Zero returns at once. Otherwise the sign only chooses the kind of wait, and the absolute
    // value is the length: Delay -500 and Delay 500 both last about 500 ms.
    if (milliseconds == 0) return;
    // The generation is captured now, so the wait ends early when the interpreter's generation
    // changes or its stop flag is set.
    const std::uint32_t generation = interpreter.generation();
    const auto interrupted = [&interpreter, generation] {
        return interpreter.stopFlag() || interpreter.generation() != generation;
    };
    MessagePump& pump = interpreter.pump();
    const auto deadline =
        MessagePump::Clock::now() + std::chrono::milliseconds(std::abs(std::int64_t{milliseconds}));
    if (milliseconds > 0) {
        // The input lock lives only for the positive wait. While it lasts, messages are pumped
        // until the deadline or an interruption.
        const InputLock lock(interpreter.host(), interpreter.suspendCount() > 0);
        pump.waitUntil(deadline, interrupted);
        return;
    }
    // A negative delay freezes the publication: no message is handled.
    while (MessagePump::Clock::now() < deadline && !interrupted() && !pump.terminated())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void suspendCommand(CommandCall& call) {
    TActionEval& run = runOf(call);
    const std::string& argument = call.arguments[1];
    // Any argument other than a true word releases input.
    if (isTrueWord(argument)) {
        run.suspendInput();
        return;
    }
    run.releaseInput();
    // Pending input is discarded only when no suspension remains and the argument lacks NOBUFFER
    // in any case: "False NoBuffer" keeps queued input.
    if (run.interpreter().suspendCount() == 0 &&
        upper(argument).find("NOBUFFER") == std::string::npos)
        run.interpreter().pump().discardPendingInput();
}

void showErrorsCommand(CommandCall& call) {
    runOf(call).interpreter().setErrorDisplay(isTrueWord(call.arguments[1]));
}

void exitPublicationCommand(CommandCall& call) {
    ScriptHost& host = runOf(call).interpreter().host();
    const std::string& title = call.arguments[1];
    const std::string& message = call.arguments[2];
    // With neither a title nor a message, the publication closes without asking. Otherwise it
    // closes only if the user agrees.
    if ((title.empty() && message.empty()) || host.askToExit(title, message)) host.closeByScript();
}

} // namespace

// IfEx and WhileEx share ifCommand and whileCommand with If and While. They differ only in how the
// condition is found, and they are bound with plain bind, not bindWithCompiledForm.
void bindControlFlowCommands(CommandRegistry& registry) {
    registry.bindWithCompiledForm(
        CommandId::If, [](CommandCall& call) { ifCommand(call, comparisonHolds(call)); });
    registry.bind(CommandId::IfEx,
                  [](CommandCall& call) { ifCommand(call, conditionHolds(call)); });
    registry.bindWithCompiledForm(
        CommandId::While, [](CommandCall& call) { whileCommand(call, comparisonHolds(call)); });
    registry.bind(CommandId::WhileEx,
                  [](CommandCall& call) { whileCommand(call, conditionHolds(call)); });
    registry.bindWithCompiledForm(CommandId::Loop, loopCommand);
    registry.bind(CommandId::ExitWhile, [](CommandCall& call) {
        exitCommand(call, BlockKind::While, SkipState::ToEndWhile);
    });
    registry.bind(CommandId::ExitLoop, [](CommandCall& call) {
        exitCommand(call, BlockKind::Loop, SkipState::ToEndLoop);
    });
    registry.bind(CommandId::GotoLine, gotoLineCommand);
    registry.bindWithCompiledForm(CommandId::GoSub, goSubCommand);
    registry.bindWithCompiledForm(CommandId::Return,
                                  [](CommandCall& call) { runOf(call).setReturned(); });
    registry.bind(CommandId::PlayAction, playActionCommand);
    registry.bind(CommandId::Delay, delayCommand);
    registry.bind(CommandId::Suspend, suspendCommand);
    registry.bind(CommandId::ShowErrors, showErrorsCommand);
    registry.bind(CommandId::Exit, exitPublicationCommand);
    registry.bind(CommandId::DebugBreakPoint,
                  [](CommandCall& call) { runOf(call).breakPoint(call.arguments[1]); });
}

} // namespace tomelet
