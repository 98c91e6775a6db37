#include "services/programs/ProgramCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/InputLock.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "platform/CodePage.h"
#include "platform/MessagePump.h"
#include "services/programs/AppWindowCommands.h"
#include "services/programs/ChildProcess.h"
#include "services/programs/ForeignWindows.h"
#include "services/programs/ProcessList.h"
#include "services/programs/ProgramHost.h"
#include "services/programs/RunningPrograms.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace tomelet {
namespace {

// A started program has settled once it shows its first window and then this much longer; one
// that has not loaded the X client library by this time is taken for one that shows none.
constexpr auto SettleTime = std::chrono::milliseconds(500);
// The longest wait for a program's first window.
constexpr auto WindowWaitLimit = std::chrono::seconds(10);
// How often a starting program is asked for its window, and a program without an end
// descriptor whether it ended.
constexpr auto WindowPollTime = std::chrono::milliseconds(40);
constexpr auto PollTime = std::chrono::milliseconds(150);
// How long the desktop's opener (xdg-open) is given to fail. One that has not ended by then
// has handed the target on, or runs the program that opens it.
constexpr auto OpenerWait = std::chrono::milliseconds(2000);

// xdg-open's exit code for a target that does not exist; its others say that nothing could
// open it.
constexpr int OpenerFileNotFound = 2;

std::string withoutQuotesAndBlanks(std::string_view program) {
    std::string text;
    for (char c : program)
        if (c != '"') text += c;
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

ShowState showStateOf(std::string_view options) {
    if (containsIgnoreCase(options, "Minimized")) return ShowState::Minimized;
    if (containsIgnoreCase(options, "Hidden")) return ShowState::Hidden;
    return ShowState::Normal;
}

// Where a program's window goes in its host: all of it. X programs draw their menu bars and
// size grips inside their windows, so there is no frame or menu bar to push out of sight.
WindowGeometry placementIn(const ProgramHost& host) {
    return host.area();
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
        registry.bind(CommandId::RunInRectangle,
                      [self](CommandCall& call) { self->runInRectangle(call); });
        registry.bind(CommandId::DOSCommand, [self](CommandCall& call) {
            self->run(call, call.arguments[1], call.arguments[2], call.arguments[3], {}, {});
        });
        registry.bind(CommandId::ExecuteAddOn, [self](CommandCall& call) {
            self->run(call, call.arguments[1],
                      "'" + self->host_.publicationName + "' " + call.arguments[2], "Wait", {}, {});
        });
        registry.bind(CommandId::InternetLink,
                      [self](CommandCall& call) { self->internetLink(call); });
        // The system's "open" starts whatever a file or a scheme is bound to: a web page may
        // open web pages and mail links only.
        registry.bindWebBrowserCheck(CommandId::InternetLink, [](const CommandCall& call) {
            const std::string& target = call.arguments[1];
            const std::size_t colon = target.find(':');
            const std::string scheme =
                colon == std::string::npos ? std::string() : lower(target.substr(0, colon));
            return scheme != "http" && scheme != "https" && scheme != "mailto";
        });
        registry.bind(CommandId::IsAppRunning, [self](CommandCall& call) {
            call.variables.SetVariable(call.arguments[2],
                                       self->isRunning(call.arguments[1]) ? "True" : "False");
        });
        registry.bind(CommandId::CloseApp, [self](CommandCall& call) { self->closeApp(call); });
    }

    // Starts a program a command must reach, as Run with "LoadComplete" would.
    void start(CommandCall& call, std::string_view program) {
        run(call, program, {}, "LoadComplete", {}, {});
    }

private:
    void runInRectangle(CommandCall& call) {
        call.variables.SetLastError({});
        const std::string& rectangle = call.arguments[1];
        if (host_.programs.hostedIn(rectangle)) {
            call.variables.SetLastError(
                GetMessageText(MessageId::ApplicationAlreadyAttached, rectangle));
            return;
        }
        std::string error;
        if (!foreignWindows(error)) {
            call.variables.SetLastError(error);
            return;
        }
        std::shared_ptr<ProgramHost> host =
            host_.hostIn(call, containsIgnoreCase(call.arguments[4], "HideSizeBox"));
        if (!host) return;
        run(call, call.arguments[2], call.arguments[3], call.arguments[4], call.arguments[5],
            call.arguments[6], {rectangle, std::move(host)});
    }

    struct Hosting {
        std::string rectangle;
        std::shared_ptr<ProgramHost> host;
    };

    void run(CommandCall& call, std::string_view program, std::string_view parameters,
             std::string_view options, std::string_view exitAction, std::string_view variable,
             Hosting hosting = {}) {
        VariableStore& variables = call.variables;
        variables.SetLastError({});
        const ShowState showState = showStateOf(options);
        const std::string written = withoutQuotesAndBlanks(program);
        WatchedProgram record;
        record.programName = std::string(programFileName(written));
        record.variable = std::string(variable);
        record.exitAction = std::string(exitAction);
        record.rectangle = std::move(hosting.rectangle);
        record.host = std::move(hosting.host);
        const bool runOnce = containsIgnoreCase(options, "RunOnce");
        if (runOnce && !record.host && !RunningPrograms::isRecordNumber(record.programName)) {
            if (const WatchedProgram* running = host_.programs.find(record.programName)) {
                bringForward(running->pid, running->programName, showState);
                return;
            }
        }

        const LaunchPlan plan = planLaunch(program, parameters, host_.table, host_.places);
        std::error_code missing;
        if (plan.document && !std::filesystem::exists(plan.documentPath, missing)) {
            variables.SetLastError(systemErrorText(ENOENT));
            return;
        }
        std::optional<pid_t> running;
        // A program that runs already is not taken into the page: its window belongs where it is.
        if (runOnce && !plan.consoleCommand && !record.host)
            running = findProcess(programFileName(plan.arguments.front()));
        if (running) {
            record.pid = *running;
            record.child = false;
            bringForward(record.pid, record.programName, showState);
        } else {
            const SpawnResult started = spawnProgram(plan.arguments);
            if (started.pid < 0) {
                variables.SetLastError(systemErrorText(started.error));
                return;
            }
            record.pid = started.pid;
            if (plan.document) {
                if (const std::optional<int> failure = openerFailure(record.pid)) {
                    variables.SetLastError(*failure == OpenerFileNotFound
                                               ? systemErrorText(ENOENT)
                                               : noApplicationText(plan.documentPath));
                    endedChildExitCode(record.pid);
                    return;
                }
            }
        }
        record.number = RunningPrograms::nextNumber();

        const bool started = !running;
        if (!record.variable.empty() || containsIgnoreCase(options, "LoadComplete") ||
            record.host || (started && showState != ShowState::Normal))
            settle(record, plan.consoleCommand);
        if (record.host) {
            if (!embed(record)) {
                variables.SetLastError(GetMessageText(MessageId::MainWindowNotIdentified));
                // It was started for the page alone.
                if (record.child) {
                    ::kill(record.pid, SIGKILL);
                    host_.programs.reapLater(record.pid);
                }
                return;
            }
        } else if (started && showState != ShowState::Normal && record.window != 0) {
            std::string error;
            if (ForeignWindows* windows = foreignWindows(error))
                windows->show(record.window, showState);
        }
        if (containsIgnoreCase(options, "Wait")) {
            waitFor(record);
            return;
        }
        if (!record.variable.empty() || !record.exitAction.empty() || record.host) {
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

    // The start settles while the publication goes on: until the program shows its first
    // window, and its main window is known. Where no X display can be reached, a program
    // gets the settling time alone.
    void settle(WatchedProgram& record, bool consoleCommand) {
        const std::uint32_t generation = host_.interpreter.generation();
        const auto start = MessagePump::Clock::now();
        std::string error;
        ForeignWindows* windows = consoleCommand ? nullptr : foreignWindows(error);
        const auto over = [&] { return interrupted(generation) || !processRuns(record); };
        if (!windows) {
            host_.interpreter.pump().waitUntil(start + SettleTime, over);
            return;
        }
        bool shown = false;
        const auto waited = [&] {
            const std::vector<pid_t> family = processFamily(record.pid);
            if (windows->showsWindow(family, record.programName)) return shown = true;
            if (MessagePump::Clock::now() - start < SettleTime) return false;
            return std::none_of(family.begin(), family.end(), usesXClientLibrary);
        };
        while (!over() && !waited() && MessagePump::Clock::now() - start < WindowWaitLimit)
            host_.interpreter.pump().waitUntil(MessagePump::Clock::now() + WindowPollTime, over);
        if (!shown) return;
        host_.interpreter.pump().waitUntil(MessagePump::Clock::now() + SettleTime, over);
        record.window = windows->mainWindow(processFamily(record.pid), record.programName);
    }

    // Takes the program's main window into its host, and keeps it fitted there.
    static bool embed(WatchedProgram& record) {
        std::string error;
        ForeignWindows* windows = foreignWindows(error);
        ProgramHost& host = *record.host;
        if (!windows || record.window == 0 ||
            !windows->embed(record.window, host.window(), placementIn(host)))
            return false;
        host.embedded();
        host.resized = [&host, window = record.window] {
            std::string error;
            if (ForeignWindows* windows = foreignWindows(error))
                windows->fit(window, placementIn(host));
        };
        return true;
    }

    static bool processRuns(const WatchedProgram& record) {
        if (!record.child) return ::kill(record.pid, 0) == 0 || errno == EPERM;
        // Only peeks: the wait or the watch reaps it.
        siginfo_t info{};
        return ::waitid(P_PID, id_t(record.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

    // Keeps the publication's messages flowing (its input held) until the program ends,
    // woken by the system the moment it does.
    void waitFor(WatchedProgram& record) {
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

    // The exit code of the desktop's opener when it ended, within OpenerWait, without opening
    // its target; nothing when it opened it or still works on it.
    std::optional<int> openerFailure(pid_t opener) {
        const std::uint32_t generation = host_.interpreter.generation();
        const auto until = MessagePump::Clock::now() + OpenerWait;
        const auto over = [&] {
            return interrupted(generation) || peekEndedChild(opener).has_value();
        };
        while (!over() && MessagePump::Clock::now() < until)
            host_.interpreter.pump().waitUntil(
                std::min(until, MessagePump::Clock::now() + WindowPollTime), over);
        const std::optional<int> code = peekEndedChild(opener);
        if (code && *code != 0) return code;
        return std::nullopt;
    }

    static std::string noApplicationText(const std::string& target) {
        return "No application is set up to open \"" + target + "\".";
    }

    void internetLink(CommandCall& call) {
        call.variables.SetLastError({});
        const SpawnResult opened = spawnProgram({"xdg-open", call.arguments[1]});
        if (opened.pid < 0) {
            call.variables.SetLastError(host_.internetErrorText());
            return;
        }
        if (openerFailure(opened.pid)) {
            endedChildExitCode(opened.pid);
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
        if (const WatchedProgram* record = host_.programs.find(app)) {
            if (!request)
                host_.programs.close(record->number, true);
            else if (!(record->host ? requestHostedClose(record->window)
                                    : requestWindowClose(record->pid, record->programName)))
                ::kill(record->pid, SIGTERM);
            return;
        }
        const std::optional<pid_t> process =
            RunningPrograms::isRecordNumber(app) ? std::nullopt : findProcess(programFileName(app));
        if (!process) {
            call.variables.SetLastError(GetMessageText(MessageId::ApplicationNotFound));
            return;
        }
        if (request && requestWindowClose(*process, programFileName(app))) return;
        if (::kill(*process, request ? SIGTERM : SIGKILL) != 0)
            call.variables.SetLastError(systemErrorText(errno));
    }

    // The copy of a program that runs already comes forward in its place, or is minimised or
    // hidden as the options ask; one without a window the player can reach stays as it is.
    static void bringForward(pid_t process, std::string_view fileName, ShowState state) {
        std::string error;
        ForeignWindows* windows = foreignWindows(error);
        if (!windows) return;
        const ForeignWindow window = windows->mainWindow(processFamily(process), fileName);
        if (window == 0) return;
        if (state == ShowState::Normal)
            windows->bringToFront(window);
        else
            windows->show(window, state);
    }

    // Asks the program's main window to close, brought to the top first, as its user would;
    // false where it shows no window that takes the request.
    static bool requestWindowClose(pid_t process, std::string_view fileName) {
        std::string error;
        ForeignWindows* windows = foreignWindows(error);
        if (!windows) return false;
        const ForeignWindow window = windows->mainWindow(processFamily(process), fileName);
        if (window == 0) return false;
        windows->bringToFront(window);
        return windows->requestClose(window);
    }

    // A program inside the page is asked where it is, without being raised.
    static bool requestHostedClose(ForeignWindow window) {
        std::string error;
        ForeignWindows* windows = foreignWindows(error);
        return windows && window != 0 && windows->requestClose(window);
    }

    ProgramCommandsHost host_;
};

} // namespace

void bindProgramCommands(CommandRegistry& registry, ProgramCommandsHost host) {
    RunningPrograms& programs = host.programs;
    const auto commands = std::make_shared<ProgramCommands>(std::move(host));
    commands->bind(registry, commands);
    bindAppWindowCommands(registry,
                          {programs, [commands](CommandCall& call, const std::string& program) {
                               commands->start(call, program);
                           }});
}

} // namespace tomelet
