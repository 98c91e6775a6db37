#include "services/programs/ProgramCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/InputLock.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/MessagePump.h"
#include "services/Messages.h"
#include "services/programs/ChildProcess.h"
#include "services/programs/ProcessList.h"
#include "services/programs/RunningPrograms.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace tomelet {
namespace {

// How long a program gets to settle after its start before its window is looked for, and how
// often a program without an end descriptor is asked whether it ended.
constexpr auto SettleTime = std::chrono::milliseconds(500);
constexpr auto PollTime = std::chrono::milliseconds(150);

std::string withoutQuotesAndBlanks(std::string_view program) {
    std::string text;
    for (char c : program)
        if (c != '"') text += c;
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// The hourglass over the player while a script waits for a program.
class BusyPointer {
public:
    BusyPointer() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer() {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool shown_;
};

class ProgramCommands {
public:
    explicit ProgramCommands(ProgramCommandsHost host) : host_(std::move(host)) {}

    void bind(CommandRegistry& registry, const std::shared_ptr<ProgramCommands>& self) {
        registry.bind(CommandId::Run, [self](CommandCall& call) {
            self->run(call, call.arguments[1], call.arguments[2], call.arguments[3],
                      call.arguments[4], call.arguments[5]);
        });
        registry.bind(CommandId::DOSCommand, [self](CommandCall& call) {
            self->run(call, call.arguments[1], call.arguments[2], call.arguments[3], {}, {});
        });
        registry.bind(CommandId::ExecuteAddOn, [self](CommandCall& call) {
            self->run(call, call.arguments[1],
                      "'" + self->host_.publicationName + "' " + call.arguments[2], "Wait", {}, {});
        });
        registry.bind(CommandId::InternetLink,
                      [self](CommandCall& call) { self->internetLink(call); });
        registry.bind(CommandId::IsAppRunning, [self](CommandCall& call) {
            call.variables.SetVariable(call.arguments[2],
                                       self->isRunning(call.arguments[1]) ? "True" : "False");
        });
        registry.bind(CommandId::CloseApp, [self](CommandCall& call) { self->closeApp(call); });
    }

private:
    void run(CommandCall& call, std::string_view program, std::string_view parameters,
             std::string_view options, std::string_view exitAction, std::string_view variable) {
        VariableStore& variables = call.variables;
        variables.SetLastError({});
        const std::string written = withoutQuotesAndBlanks(program);
        TApplicationRecord record;
        record.programName = std::string(programFileName(written));
        record.variable = std::string(variable);
        record.exitAction = std::string(exitAction);
        const bool runOnce = containsIgnoreCase(options, "RunOnce");
        // Bringing the running copy forward needs its window; without one, nothing more.
        if (runOnce && !RunningPrograms::isRecordNumber(record.programName) &&
            host_.programs.find(record.programName))
            return;

        const LaunchPlan plan = planLaunch(program, parameters, host_.table, host_.places);
        std::optional<pid_t> running;
        if (runOnce && !plan.consoleCommand)
            running = findProcess(programFileName(plan.arguments.front()));
        if (running) {
            record.pid = *running;
            record.child = false;
        } else {
            const SpawnResult started = spawnProgram(plan.arguments);
            if (started.pid < 0) {
                variables.SetLastError(systemErrorText(started.error));
                return;
            }
            record.pid = started.pid;
        }
        record.number = RunningPrograms::nextNumber();

        if (!record.variable.empty() || containsIgnoreCase(options, "LoadComplete")) settle(record);
        if (containsIgnoreCase(options, "Wait")) {
            waitFor(record);
            return;
        }
        if (!record.variable.empty() || !record.exitAction.empty()) {
            host_.programs.watch(std::move(record));
            return;
        }
        if (record.child) host_.programs.reapLater(record.pid);
    }

    bool interrupted(std::uint32_t generation) const {
        const Interpreter& interpreter = host_.interpreter;
        return interpreter.stopFlag() || interpreter.generation() != generation ||
               interpreter.pump().terminated();
    }

    // The start settles while the publication goes on: the window it opens would be looked
    // for now.
    void settle(const TApplicationRecord& record) {
        const std::uint32_t generation = host_.interpreter.generation();
        host_.interpreter.pump().waitUntil(MessagePump::Clock::now() + SettleTime, [&] {
            return interrupted(generation) || !processRuns(record);
        });
    }

    static bool processRuns(const TApplicationRecord& record) {
        if (!record.child) return ::kill(record.pid, 0) == 0 || errno == EPERM;
        // Only peeks: the wait or the watch reaps it.
        siginfo_t info{};
        return ::waitid(P_PID, id_t(record.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

    // Keeps the publication's messages flowing (its input held) until the program ends,
    // woken by the system the moment it does.
    void waitFor(TApplicationRecord& record) {
        Interpreter& interpreter = host_.interpreter;
        const std::uint32_t generation = interpreter.generation();
        const InputLock lock(interpreter.host(), true);
        const BusyPointer busy;
        const int descriptor = record.child ? childEndDescriptor(record.pid) : -1;
        std::unique_ptr<QSocketNotifier> ended;
        if (descriptor >= 0)
            ended = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        std::optional<int> exitCode;
        bool over = false;
        const auto check = [&] {
            if (record.child) {
                exitCode = endedChildExitCode(record.pid);
                over = exitCode.has_value();
            } else {
                over = !processRuns(record);
            }
            return over || interrupted(generation);
        };
        while (!check()) {
            const auto wake = MessagePump::Clock::now() +
                              (descriptor >= 0 ? std::chrono::milliseconds(1000) : PollTime);
            interpreter.pump().waitUntil(wake, [&] { return check(); });
        }
        ended.reset();
        if (descriptor >= 0) ::close(descriptor);
        if (!over) {
            // The script was stopped or the player is ending: the program runs on.
            if (record.child) host_.programs.reapLater(record.pid);
            return;
        }
        host_.programs.finish(record, exitCode);
    }

    void internetLink(CommandCall& call) {
        call.variables.SetLastError({});
        const SpawnResult opened = spawnProgram({"xdg-open", call.arguments[1]});
        if (opened.pid < 0) {
            call.variables.SetLastError(host_.internetErrorText());
            return;
        }
        host_.programs.reapLater(opened.pid);
    }

    bool isRunning(std::string_view app) const {
        if (host_.programs.find(app)) return true;
        return !RunningPrograms::isRecordNumber(app) &&
               findProcess(programFileName(app)).has_value();
    }

    void closeApp(CommandCall& call) {
        call.variables.SetLastError({});
        const std::string& app = call.arguments[1];
        // Asking a program to close is the polite signal; it decides what to do.
        const bool request = containsIgnoreCase(call.arguments[2], "RequestClose");
        if (const TApplicationRecord* record = host_.programs.find(app)) {
            if (request)
                ::kill(record->pid, SIGTERM);
            else
                host_.programs.close(record->number, true);
            return;
        }
        const std::optional<pid_t> process =
            RunningPrograms::isRecordNumber(app) ? std::nullopt : findProcess(programFileName(app));
        if (!process) {
            call.variables.SetLastError(GetMessageText(MessageId::ApplicationNotFound));
            return;
        }
        if (::kill(*process, request ? SIGTERM : SIGKILL) != 0)
            call.variables.SetLastError(systemErrorText(errno));
    }

    ProgramCommandsHost host_;
};

} // namespace

void bindProgramCommands(CommandRegistry& registry, ProgramCommandsHost host) {
    const auto commands = std::make_shared<ProgramCommands>(std::move(host));
    commands->bind(registry, commands);
}

} // namespace tomelet
