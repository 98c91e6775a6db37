#include "engine/ActionEval.h"

#include "engine/BrowserOrigin.h"
#include "engine/PlugIns.h"
#include "engine/ScriptBlocks.h"
#include "engine/ScriptHost.h"
#include "engine/ScriptObserver.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/MessagePump.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tomelet {

namespace {

// The written arguments of a line, as settled, into the run's working copy; those expanded
// beforehand are written with their references replaced. Values past the count are left
// empty: only the written ones are copied.
void copyArguments(const ParsedScript& script, const ParsedLine& line, const ActionRec& action,
                   ScriptArguments& working, const VariableStore& variables) {
    const int count = line.argumentCount;
    for (int index = 0; index < count; ++index) {
        if (line.expandedMask & (1U << index)) {
            const ArgumentKind kind = index < action.maximum
                                          ? action.kinds[static_cast<std::size_t>(index)]
                                          : ArgumentKind::None;
            script.expandArgument(line, index, variables,
                                  working.values[static_cast<std::size_t>(index)],
                                  kind == ArgumentKind::Number, kind == ArgumentKind::Variable);
            continue;
        }
        // Appending to a cleared string reuses its room with a plain copy; assigning a view
        // first checks whether the two overlap.
        std::string& value = working.values[static_cast<std::size_t>(index)];
        value.clear();
        value.append(script.settledArgument(line, index));
    }
    // Clearing needs no look at the string first: two stores, no branch to mispredict.
    for (std::size_t slot = static_cast<std::size_t>(count); slot < working.values.size(); ++slot)
        working.values[slot].clear();
    working.count = count;
}

// Only the run that passes the nesting limit fails; the runs that started it go on. A script
// that calls itself twice per call would then take 2^limit calls to end: once the limit has
// been reached this often since the stack was last empty, the recursion is taken as endless
// and every run but the outermost ends.
constexpr int MaximumRefusedNestings = 64;

// The observer that still listens; one that failed is as none.
ScriptObserver* listening(ScriptObserver* observer) {
    return observer && observer->listening() ? observer : nullptr;
}

} // namespace

int objectTypeOfSource(std::uint8_t actionSource) {
    switch (actionSource) {
    case 50:
    case 51:
        return PageObjectType;
    case PlayActionSource:
    case 61:
        return PlayActionObjectType;
    default:
        return PublicationObjectType;
    }
}

std::string ComposeErrorReport(std::string_view word, int code, std::string_view text,
                               long long number) {
    std::string report(word);
    report += "\r\r";
    report += ErrorMessage(code, text, number);
    return report;
}

// ---- Interpreter ----

Interpreter::Interpreter(VariableStore& variables, CommandRegistry& registry, MessagePump& pump,
                         ScriptHost& host)
    : variables_(variables), registry_(registry), pump_(pump), host_(host) {
    variables_.setLastErrorHandler([this](std::string_view text) {
        if (ScriptObserver* observer = listening(observer_))
            observer->lastErrorSet(runsAlive_, text);
        if (errorDisplay_ && !reportingToDebugger_) host_.showError(text);
    });
}

Interpreter::~Interpreter() {
    variables_.setLastErrorHandler({});
    if (observer_) variables_.setDebuggerReporter({});
}

void Interpreter::setTestRun(bool testRun, std::string functionFolder) {
    testRun_ = testRun;
    functionFolder_ = std::move(functionFolder);
}

void Interpreter::setObserver(ScriptObserver* observer) {
    observer_ = observer;
    if (!observer) {
        variables_.setDebuggerReporter({});
        return;
    }
    variables_.setDebuggerReporter([observer](VariableEvent event, std::string_view name,
                                              std::string_view value, bool local, char letter) {
        if (observer->listening()) observer->variableChanged(event, name, value, local, letter);
    });
}

ScriptObserver* Interpreter::observer() const {
    return listening(observer_);
}

bool Interpreter::errorsGoToObserver() const {
    const ScriptObserver* observer = listening(observer_);
    return observer && observer->answersErrors();
}

TFunctionLoader& Interpreter::functionLoader() {
    if (!functionLoader_) functionLoader_ = std::make_unique<TFunctionLoader>();
    return *functionLoader_;
}

bool Interpreter::reportToDebugger(TActionEval& run, std::string_view message, bool breakpoint,
                                   std::int32_t line, std::uint8_t actionSource) {
    host_.holdForDebugger(true);
    const std::int32_t answer = observer_->errorReport(run.scriptText(), message, run.name(),
                                                       breakpoint, line, actionSource);
    host_.holdForDebugger(false);
    if (answer == TOMELET_DEBUG_STOP_RUN) return true;
    if (answer != TOMELET_DEBUG_STOP_ALL) return false;
    if (shutdownRuns_ == 0) {
        setStopFlag();
        host_.closeByScript();
    }
    return true;
}

void Interpreter::renew() {
    ++generation_;
    stopFlag_ = false;
    runsAlive_ = 0;
    suspendCount_ = 0;
    parsedScripts_.clear();
    functionLoader_.reset();
}

void Interpreter::lowerSuspendCount(std::int32_t count) {
    suspendCount_ = std::max<std::int32_t>(0, suspendCount_ - count);
}

bool Interpreter::mayNest(TActionEval* caller) {
    if (unwinding_) return false;
    if (nesting_ < MaximumRunNesting) return true;
    if (++refusedNestings_ == 1) {
        if (caller)
            caller->ReportError(TooDeeplyNestedCode);
        else
            variables_.SetLastError(ErrorMessage(TooDeeplyNestedCode));
    } else if (caller) {
        caller->endQuietly(TooDeeplyNestedCode);
    }
    if (refusedNestings_ >= MaximumRefusedNestings) unwinding_ = true;
    return false;
}

void Interpreter::run(std::shared_ptr<const ParsedScript> script, std::uint8_t flags,
                      std::uint8_t actionSource, int objectType, std::string_view name,
                      int startLine, const std::vector<LocalStart>& locals) {
    // What a web page's command runs itself (PlayAction, GoSub, Call) is the page's doing.
    if (browserOriginatedCommandRunning()) flags |= RunFromWebBrowser;
    runAsGiven(std::move(script), flags, actionSource, objectType, name, startLine, locals);
}

void Interpreter::runAsGiven(std::shared_ptr<const ParsedScript> script, std::uint8_t flags,
                             std::uint8_t actionSource, int objectType, std::string_view name,
                             int startLine, const std::vector<LocalStart>& locals) {
    TActionEval run(*this, std::move(script), flags, actionSource, objectType, name, startLine);
    for (const auto& [localName, value] : locals) {
        variables_.DefineVariable(localName, VariableType::Undefined, {}, true);
        variables_.SetVariable(localName, value);
    }
    if (actionSource == ShutdownActionSource) ++shutdownRuns_;
    run.Run();
    if (actionSource == ShutdownActionSource) --shutdownRuns_;
}

void Interpreter::RunFunction(std::string_view body, std::uint8_t flags, std::string_view name,
                              const std::vector<LocalStart>& locals, TActionEval* caller) {
    if (!mayNest(caller)) return;
    run(parsedScripts_.parse(body), flags, FunctionSource, objectTypeOfSource(FunctionSource), name,
        0, locals);
}

void Interpreter::RunScript(std::string_view script, std::uint8_t flags, std::uint8_t actionSource,
                            std::string_view name, TActionEval* caller) {
    if (!mayNest(caller)) return;
    run(parsedScripts_.parse(script), flags, actionSource, objectTypeOfSource(actionSource), name,
        0);
}

void Interpreter::RunEventScript(std::string_view script, std::uint8_t flags,
                                 std::uint8_t actionSource, int objectType, std::string_view name) {
    if (!mayNest(nullptr)) return;
    // The publication's own script of an event (a page change, an object's action) is the
    // author's even when a web page's command set it off: it carries only the flags given.
    runAsGiven(parsedScripts_.parse(script), flags, actionSource, objectType, name, 0, {});
}

bool Interpreter::RunSubroutine(std::string_view label, std::uint8_t flags, TActionEval* caller) {
    std::shared_ptr<const ParsedScript> script = parsedScripts_.parse(host_.subroutineScript());
    const std::optional<int> line = script->findLabel(label);
    if (!line) return false;
    if (!mayNest(caller)) return true;
    run(std::move(script), flags, SubroutineSource, objectTypeOfSource(SubroutineSource), label,
        *line);
    return true;
}

// ---- TActionEval ----

TActionEval::TActionEval(Interpreter& interpreter, std::shared_ptr<const ParsedScript> script,
                         std::uint8_t flags, std::uint8_t actionSource, int objectType,
                         std::string_view name, int startLine)
    : interpreter_(interpreter), script_(std::move(script)), lineCount_(script_->lineCount()),
      name_(name), flags_(flags), actionSource_(actionSource), objectType_(objectType),
      serial_(++interpreter.runsAlive_), generation_(interpreter.generation_),
      depth_(++interpreter.nesting_), currentLine_(startLine), announced_(announce()),
      locals_(interpreter.variables_) {
    if (actionSource_ > 0 && actionSource_ < 27 && interpreter_.self_ != name_) {
        interpreter_.self_ = name_;
        setsSelf_ = true;
    }
    if (flags_ & RunStartsSuspended) suspendInput();
}

TActionEval::~TActionEval() {
    if (setsSelf_) interpreter_.self_.clear();
    if (interpreter_.runsAlive_ > 0) --interpreter_.runsAlive_;
    if (--interpreter_.nesting_ <= 1) interpreter_.unwinding_ = false;
    if (interpreter_.nesting_ == 0) interpreter_.refusedNestings_ = 0;
}

bool TActionEval::announce() {
    ScriptObserver* observer = listening(interpreter_.observer_);
    if (!observer) return false;
    const bool announced = script_->announcedToDebugger();
    observer->runStarted({static_cast<std::int32_t>(serial_), name_, objectType_, actionSource_,
                          interpreter_.runsAlive_ == 1, announced});
    return announced;
}

void TActionEval::traceLine(int number, LineKind kind, bool skippingBefore) {
    ScriptObserver* observer = listening(interpreter_.observer_);
    if (!observer || debugOffDepth_ > 0 || kind == LineKind::Empty) return;
    PassedLine passed = PassedLine::Executed;
    if (kind == LineKind::Comment || kind == LineKind::Label)
        passed = PassedLine::CommentOrLabel;
    else if (skippingBefore && skipper_.skipping())
        passed = PassedLine::Skipped;
    TomeletDebugRun run{};
    run.serial = static_cast<std::int32_t>(serial_);
    run.line = number;
    run.lineCount = lineCount_;
    run.name = name_.c_str();
    run.actionSource = actionSource_;
    pendingSkip_ =
        std::max(0, observer->linePassed(run, GetLine(script_->lines(), number), passed));
}

bool TActionEval::takeLoopContinue() {
    return std::exchange(loopContinue_, false);
}

void TActionEval::suspendInput() {
    ++suspendCount_;
    interpreter_.raiseSuspendCount();
}

void TActionEval::releaseInput() {
    if (suspendCount_ > 0) --suspendCount_;
    interpreter_.lowerSuspendCount(1);
}

void TActionEval::returnSuspensions() {
    interpreter_.lowerSuspendCount(suspendCount_);
    suspendCount_ = 0;
}

bool TActionEval::pumpMessages() {
    MessagePump& pump = interpreter_.pump_;
    const BrowserOriginScope userMessages(false);
    if (interpreter_.suspendCount_ > 0) {
        if (!interpreter_.host_.escapeMayClose() || !pump.escapeKeyWaiting()) return false;
        // Deferred actions and other input wait for the suspension to end.
        pump.handleEscapeKey();
        return true;
    }
    return pump.pumpBetweenLines();
}

void TActionEval::Run() {
    std::string failure;
    try {
        while (!shouldStop()) {
            interpreter_.host_.restartIdleTimer();
            // Only a handled message can have stopped the run since the check above. A pump
            // that knows nothing is queued is not asked, unless input is suspended.
            if (started_ &&
                (interpreter_.suspendCount_ > 0 || interpreter_.pump_.mayHaveMessages()) &&
                pumpMessages() && shouldStop())
                break;
            started_ = true;
            const int number = ++currentLine_;
            currentLine_ += std::exchange(pendingSkip_, 0);
            executeLine(number);
            // A jump made by the chosen line itself is kept.
            if (chosenLine_ == number) {
                if (currentLine_ == number) continueAt(lineAfterChoice_);
                chosenLine_ = 0;
            }
        }
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty()) failure = "An unexpected failure ended the action.";
    } catch (...) {
        failure = "An unexpected failure ended the action.";
    }
    returnSuspensions();
    if (!failure.empty()) interpreter_.host_.showFailure(failure);
}

void TActionEval::runOneOfFollowingLines(int chosen, int count) {
    const int commandLine = currentLine_;
    if (chosen < 1 || chosen > count) {
        continueAt(commandLine + count + 1);
        return;
    }
    chosenLine_ = commandLine + chosen;
    lineAfterChoice_ = commandLine + count + 1;
    continueAt(chosenLine_);
}

void TActionEval::executeLine(int number) {
    const ParsedLine& line = script_->line(number, interpreter_.registry_);
    word_ = script_->textOf(line.word);
    const bool skippingBefore = skipper_.skipping();
    // A compiled line names a built-in command with a count of closed arguments it takes: only
    // skipping and a web page's run, whose variables are checked for on the way through the
    // command, keep it from running compiled.
    if (!line.compiled || skippingBefore || (flags_ & RunFromWebBrowser) ||
        !runCompiled(*line.compiled))
        runLine(line, number);
    // Without an observer there is no one to tell, and no call on every line.
    if (interpreter_.observer_) traceLine(number, line.kind, skippingBefore);
}

void TActionEval::runLine(const ParsedLine& line, int number) {
    switch (line.kind) {
    case LineKind::Empty:
    case LineKind::Comment:
    case LineKind::Label:
        return;
    case LineKind::DebugOff:
        ++debugOffDepth_;
        return;
    case LineKind::DebugOn:
        if (debugOffDepth_ > 0) --debugOffDepth_;
        return;
    case LineKind::Else:
    case LineKind::EndIf:
        skipper_.keyword(line.kind);
        return;
    case LineKind::EndWhile:
    case LineKind::EndLoop:
        if (skipper_.keyword(line.kind) == KeywordEffect::LoopBack) {
            const bool loop = line.kind == LineKind::EndLoop;
            // A debugger skip moves the current line on before the line runs; the search then
            // starts from there, which the parse cannot know.
            const int opener = currentLine_ == number
                                   ? line.opener
                                   : MatchBackward(script_->lines(), currentLine_,
                                                   loop ? BlockKind::Loop : BlockKind::While)
                                         .value_or(0);
            if (opener > 0) {
                loopContinue_ = loop;
                continueAt(opener);
            }
        }
        return;
    case LineKind::Command:
        executeCommand(line);
        return;
    }
}

bool TActionEval::runCompiled(const CompiledLine& compiled) {
    const BrowserOriginScope origin(false);
    const CompiledOutcome outcome =
        runCompiledLine(compiled, interpreter_.variables_, loopContinue_);
    switch (outcome) {
    case CompiledOutcome::NotTaken:
        return false;
    case CompiledOutcome::Done:
    case CompiledOutcome::Skip:
        if (compiled.kind == CompiledLine::Kind::LoopStep) loopContinue_ = false;
        if (outcome == CompiledOutcome::Skip) skipper_.begin(compiled.skip);
        return true;
    case CompiledOutcome::GoSub:
        if (!interpreter_.RunSubroutine(compiled.text, flags_, this))
            ReportError(MissingSubroutineCode);
        return true;
    case CompiledOutcome::Return:
        returned_ = true;
        return true;
    }
    return false;
}

void TActionEval::executeCommand(const ParsedLine& line) {
    if (!line.lookup) {
        ReportError(UnknownCommandCode);
        return;
    }
    const ActionGroupRec& group = *line.lookup.group;
    const ActionRec& action = *line.lookup.action;
    const bool builtIn = group.kind == GroupKind::BuiltIn;
    if (skipper_.skipping()) {
        skipper_.command(word_, builtIn);
        return;
    }
    if ((flags_ & RunFromWebBrowser) && CommandRegistry::isRefusedForWebBrowser(group, action)) {
        ReportError(RefusedForWebBrowserCode, action.name);
        return;
    }
    if (line.unclosedArgument) {
        ReportError(MissingQuotationMarkCode);
        return;
    }
    const int count = line.argumentCount;
    // The built-in command Call takes any count of arguments from its maximum upward.
    const bool countOk = builtIn && static_cast<CommandId>(action.id) == CommandId::Call
                             ? count >= action.maximum
                             : !CheckArgumentCount(count, action.minimum, action.maximum);
    if (!countOk) {
        ReportError(WrongArgumentCountCode, {}, action.minimum);
        return;
    }
    const bool fromBrowser = (flags_ & RunFromWebBrowser) != 0;
    // The page's restrictions hold while its arguments are read too: they may name variables
    // kept from web pages.
    const BrowserOriginScope origin(fromBrowser);
    const std::uint64_t keptBefore = interpreter_.variables_.keptAccesses();
    copyArguments(*script_, line, action, arguments_, interpreter_.variables_);
    PrepareArguments(action, group.kind, arguments_, literal_, interpreter_.argumentContext(),
                     line.settledMask, line.expandedMask);
    if (fromBrowser && reachedKeptVariables(keptBefore)) {
        ReportError(RefusedForWebBrowserCode, action.name);
        return;
    }
    if (!builtIn) {
        if (PlugIns* plugIns = PlugIns::current(); plugIns && group.plugIn)
            plugIns->ExecuteCommand(group, action, arguments_, *this);
        else
            ReportError(CommandNotAvailableCode, "The plug-in " + group.name + " is not loaded.");
        return;
    }
    CommandCall call{action,
                     arguments_,
                     literal_,
                     *this,
                     interpreter_.variables_,
                     interpreter_.package_,
                     line.settledMask,
                     script_.get(),
                     &line};
    if (fromBrowser && interpreter_.registry_.refusesForWebBrowser(call)) {
        ReportError(RefusedForWebBrowserCode, action.name);
        return;
    }
    interpreter_.registry_.Dispatch(call);
    // Commands that read their own arguments reach the variables only now; what they tried
    // was not done, and the run ends as for any refused command.
    if (fromBrowser && reachedKeptVariables(keptBefore))
        ReportError(RefusedForWebBrowserCode, action.name);
}

bool TActionEval::reachedKeptVariables(std::uint64_t before) {
    // A run the command started (GoSub, PlayAction) reported its own attempts already.
    const std::uint64_t now = interpreter_.variables_.keptAccesses();
    if (now == std::max(before, interpreter_.keptAccessesReported_)) return false;
    interpreter_.keptAccessesReported_ = now;
    return true;
}

void TActionEval::ReportError(int code, std::string_view text, long long number) {
    const int stop = code == 0 ? -1 : code;
    if (!interpreter_.errorsGoToObserver()) {
        interpreter_.variables_.SetLastError(ComposeErrorReport(upper(word_), code, text, number));
        stopCode_ = stop;
        return;
    }
    const std::string message = ErrorMessage(code, text, number);
    {
        const bool outer = std::exchange(interpreter_.reportingToDebugger_, true);
        interpreter_.variables_.SetLastError(message);
        interpreter_.reportingToDebugger_ = outer;
    }
    if (interpreter_.reportToDebugger(*this, message, false, currentLine_, actionSource_))
        stopCode_ = stop;
}

void TActionEval::breakPoint(std::string_view text) {
    if (!interpreter_.testRun_) return;
    if (!interpreter_.errorsGoToObserver()) {
        interpreter_.host_.showBreakPoint(text);
        return;
    }
    if (interpreter_.reportToDebugger(*this, text, true, currentLine_, actionSource_))
        stopCode_ = -1;
}

} // namespace tomelet
