#include "services/programs/AppWindowCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/LenientNumber.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "platform/Paths.h"
#include "services/programs/ForeignMenus.h"
#include "services/programs/ForeignWindows.h"
#include "services/programs/ProcessList.h"
#include "services/programs/ProgramTable.h"
#include "services/programs/PublicationKeys.h"
#include "services/programs/RunningPrograms.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace tomelet {
namespace {

constexpr auto CatchUpTime = std::chrono::milliseconds(25);

int numberArgument(const std::string& text) {
    return static_cast<int>(readLenientNumber(text));
}

class AppWindowCommands {
public:
    explicit AppWindowCommands(AppWindowCommandsHost host) : host_(std::move(host)) {}

    void bind(CommandRegistry& registry, const std::shared_ptr<AppWindowCommands>& self) {
        registry.bind(CommandId::SendKeys, [self](CommandCall& call) { self->sendKeys(call); });
        registry.bind(CommandId::SendMenuCommand,
                      [self](CommandCall& call) { self->sendMenuCommand(call); });
        registry.bind(CommandId::DropFile, [self](CommandCall& call) { self->dropFile(call); });
        registry.bind(CommandId::SetWindowPos,
                      [self](CommandCall& call) { self->setWindowPos(call); });
        registry.bind(CommandId::GetWindowPos,
                      [self](CommandCall& call) { self->getWindowPos(call); });
        registry.bind(CommandId::BringAppToFront, [self](CommandCall& call) {
            if (const auto window = self->windowOf(call, false))
                self->windows_->bringToFront(*window);
        });
        registry.bind(CommandId::SendAppToBack, [self](CommandCall& call) {
            if (const auto window = self->windowOf(call, false))
                self->windows_->sendToBack(*window);
        });
        registry.bind(CommandId::DisableApp, [self](CommandCall& call) {
            if (const auto window = self->windowOf(call, false)) {
                self->windows_->setEnabled(*window, false);
                self->watchDisabledWindows();
            }
        });
        registry.bind(CommandId::EnableApp, [self](CommandCall& call) {
            if (const auto window = self->windowOf(call, false)) {
                self->windows_->setEnabled(*window, true);
                self->watchDisabledWindows();
            }
        });
    }

private:
    struct Application {
        std::vector<pid_t> processes;
        std::string fileName;
        // The window of a program inside the page, which no search of the desktop finds.
        ForeignWindow embedded = 0;
    };
    // The application the first argument names, started first when `start` and it runs
    // nowhere.
    std::optional<Application> lookUp(CommandCall& call, bool start) {
        const std::string& app = call.arguments[1];
        if (const WatchedProgram* record = host_.programs.find(app))
            return Application{processFamily(record->pid), record->programName,
                               record->host ? record->window : 0};
        if (RunningPrograms::isRecordNumber(app)) return std::nullopt;
        const std::string fileName(programFileName(app));
        std::optional<pid_t> process = findProcess(fileName);
        if (!process && start) {
            host_.startProgram(call, app);
            call.variables.SetLastError({});
            process = findProcess(fileName);
        }
        if (!process) return std::nullopt;
        return Application{processFamily(*process), fileName};
    }

    struct Target {
        std::vector<pid_t> processes;
        ForeignWindow window = 0;
    };
    // The main window of the application the first argument names; nothing, with
    // [LastError] saying why, when there is none.
    std::optional<ForeignWindow> windowOf(CommandCall& call, bool start) {
        const std::optional<Target> target = targetOf(call, start);
        if (!target) return std::nullopt;
        return target->window;
    }

    // The application's processes and main window.
    std::optional<Target> targetOf(CommandCall& call, bool start) {
        call.variables.SetLastError({});
        const std::optional<Application> application = lookUp(call, start);
        if (!application) {
            call.variables.SetLastError(GetMessageText(MessageId::ApplicationNotFound));
            return std::nullopt;
        }
        std::string error;
        windows_ = foreignWindows(error);
        if (!windows_) {
            call.variables.SetLastError(error);
            return std::nullopt;
        }
        const ForeignWindow window =
            application->embedded != 0
                ? application->embedded
                : windows_->mainWindow(application->processes, application->fileName);
        if (window == 0) {
            call.variables.SetLastError(GetMessageText(MessageId::MainWindowNotIdentified));
            return std::nullopt;
        }
        return Target{application->processes, window};
    }

    void sendMenuCommand(CommandCall& call) {
        const std::optional<Target> target = targetOf(call, true);
        if (!target) return;
        std::string error;
        ForeignMenus* menus = foreignMenus(error);
        if (!menus) {
            call.variables.SetLastError(error);
            return;
        }
        struct Front {
            ForeignWindows* windows;
            ForeignWindow window;
        } front{windows_, target->window};
        const MenuResult result = menus->activate(
            target->processes, parseMenuPath(call.arguments[2]),
            [](void* context) {
                const auto* wanted = static_cast<Front*>(context);
                wanted->windows->bringToFront(wanted->window);
            },
            &front);
        switch (result.outcome) {
        case MenuOutcome::Activated:
        case MenuOutcome::FirstNotFound:
            return;
        case MenuOutcome::NoMenu:
            call.variables.SetLastError(GetMessageText(MessageId::ApplicationHasNoMenu));
            return;
        case MenuOutcome::ItemNotFound:
            call.variables.SetLastError(GetMessageText(MessageId::SyntaxError));
            return;
        case MenuOutcome::Failed:
            call.variables.SetLastError(result.error);
            return;
        }
    }

    void sendKeys(CommandCall& call) {
        call.variables.SetLastError({});
        const KeySequence sequence = parseKeySequence(call.arguments[2]);
        if (sequence.errorCode != 0) {
            call.run.ReportError(sequence.errorCode);
            return;
        }
        if (call.arguments[1].empty()) {
            typeIntoPublication(sequence.strokes);
            return;
        }
        const std::optional<ForeignWindow> window = windowOf(call, true);
        if (!window) return;
        windows_->bringToFront(*window);
        if (const std::string error = windows_->typeKeys(sequence.strokes); !error.empty())
            call.variables.SetLastError(error);
    }

    void dropFile(CommandCall& call) {
        const std::optional<ForeignWindow> window = windowOf(call, true);
        if (!window) return;
        if (!windows_->acceptsDrops(*window)) {
            call.variables.SetLastError(GetMessageText(MessageId::ApplicationRefusesDroppedFiles));
            return;
        }
        std::vector<std::string> paths;
        const std::string& files = call.arguments[2];
        for (std::size_t start = 0; start <= files.size();) {
            const std::size_t end = std::min(files.find('|', start), files.size());
            if (end > start) {
                std::error_code error;
                const std::filesystem::path path = std::filesystem::absolute(
                    resolvePublicationPath(std::string_view(files).substr(start, end - start)),
                    error);
                paths.push_back(path.string());
            }
            start = end + 1;
        }
        if (const std::string error = windows_->dropFiles(*window, paths); !error.empty())
            call.variables.SetLastError(error);
    }

    struct PlacedWindow {
        ForeignWindow window = 0;
        WindowGeometry geometry;
    };
    // The main window and where it is on the screen.
    std::optional<PlacedWindow> placedWindowOf(CommandCall& call) {
        const std::optional<ForeignWindow> window = windowOf(call, false);
        if (!window) return std::nullopt;
        const std::optional<WindowGeometry> geometry = windows_->geometry(*window);
        if (!geometry) {
            call.variables.SetLastError(GetMessageText(MessageId::MainWindowNotIdentified));
            return std::nullopt;
        }
        return PlacedWindow{*window, *geometry};
    }

    void setWindowPos(CommandCall& call) {
        const std::optional<PlacedWindow> placed = placedWindowOf(call);
        if (!placed) return;
        WindowGeometry wanted{numberArgument(call.arguments[2]), numberArgument(call.arguments[3]),
                              numberArgument(call.arguments[4]), numberArgument(call.arguments[5])};
        if (wanted.width == -1) wanted.width = placed->geometry.width;
        if (wanted.height == -1) wanted.height = placed->geometry.height;
        if (wanted.x == -1 || wanted.y == -1) {
            const WindowGeometry area = windows_->workArea(placed->window);
            if (wanted.x == -1) wanted.x = area.x + (area.width - wanted.width) / 2;
            if (wanted.y == -1) wanted.y = area.y + (area.height - wanted.height) / 2;
        }
        windows_->place(placed->window, wanted);
    }

    void getWindowPos(CommandCall& call) {
        const std::optional<PlacedWindow> placed = placedWindowOf(call);
        if (!placed) return;
        const WindowGeometry& geometry = placed->geometry;
        call.variables.SetVariable(call.arguments[2], std::to_string(geometry.x));
        call.variables.SetVariable(call.arguments[3], std::to_string(geometry.y));
        call.variables.SetVariable(call.arguments[4], std::to_string(geometry.width));
        call.variables.SetVariable(call.arguments[5], std::to_string(geometry.height));
    }

    // While a window is disabled, the window system's news are handled as they come, so that
    // the keyboard never stays with it; the timer catches what was read along with the answers
    // of other commands.
    void watchDisabledWindows() {
        std::string error;
        ForeignWindows* windows = foreignWindows(error);
        if (!windows || !windows->handleEvents()) {
            news_.reset();
            catchUp_.reset();
            return;
        }
        if (news_ && news_->socket() == windows->connection()) return;
        news_ = std::make_unique<QSocketNotifier>(windows->connection(), QSocketNotifier::Read);
        QObject::connect(news_.get(), &QSocketNotifier::activated,
                         [this] { watchDisabledWindows(); });
        catchUp_ = std::make_unique<QTimer>();
        catchUp_->setInterval(CatchUpTime);
        QObject::connect(catchUp_.get(), &QTimer::timeout, [this] { watchDisabledWindows(); });
        catchUp_->start();
    }

    AppWindowCommandsHost host_;
    ForeignWindows* windows_ = nullptr;
    std::unique_ptr<QSocketNotifier> news_;
    std::unique_ptr<QTimer> catchUp_;
};

} // namespace

void bindAppWindowCommands(CommandRegistry& registry, AppWindowCommandsHost host) {
    const auto commands = std::make_shared<AppWindowCommands>(std::move(host));
    commands->bind(registry, commands);
}

} // namespace tomelet
