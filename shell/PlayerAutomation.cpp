/*
 * Connects the publication to the session-bus automation service, which start() loads from a
 * separate module. Calls from the bus arrive through the AutomationHost methods, with text
 * converted from UTF-8 on the way in and back on the way out. Macro lines and item requests pass
 * through the AutomationConversation, whose callbacks either run the line as a macro action or
 * read a variable. Item changes from the conversation go back out through the service when there
 * is one. service_ is declared last, so it is destroyed before the conversation whose callback
 * uses it.
 */
#include "shell/PlayerAutomation.h"

#include "engine/ActionEval.h"
#include "engine/AutomationVariables.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/ProgramModuleEntry.h"
#include "shell/TWorkForm.h"

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace tomelet {
namespace {

// Action sources of the scripts other programs start: a macro line, and a script run at once.
constexpr std::uint8_t MacroSource = 59;
constexpr std::uint8_t AutomationScriptSource = 60;

// Without an address, the bus library would try to start a bus of its own for the display,
// which would outlive the player.
bool sessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // The error_code overload keeps a missing or unreadable runtime folder from throwing; if
    // neither variable gives a bus, the answer is false.
    return runtime && std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

} // namespace

PlayerAutomation::PlayerAutomation(TWorkForm& window, Interpreter& interpreter,
                                   VariableStore& variables, std::string busName)
    : window_(window), interpreter_(interpreter), variables_(variables),
      busName_(std::move(busName)),
      conversation_([this](std::string_view line) { window_.RunAction(line, {}, 0, MacroSource); },
                    [this](std::string_view line) {
                        // A request for a variable that does not exist is answered with an empty
                        // string.
                        return readAutomationVariable(variables_, line).value_or(std::string());
                    }) {
    conversation_.onItemChanged = [this](const std::string& value) {
        if (service_) service_->itemChanged(toUtf8(value));
    };
}

PlayerAutomation::~PlayerAutomation() = default;

void PlayerAutomation::start() {
    // started_ is set before any check, so a missing bus or a failed load is not retried on a
    // later call.
    if (started_) return;
    started_ = true;
    if (!sessionBusExists()) return;
    std::string error;
    const auto startService = reinterpret_cast<StartAutomationServiceFunction>(
        programModuleEntry("libtomelet-dbus.so", StartAutomationServiceSymbol, error));
    if (!startService) {
        std::cerr << "tomelet: no automation service: " << error << '\n';
        return;
    }
    service_.reset(startService(this, busName_.c_str(), &error));
    if (!service_) std::cerr << "tomelet: no automation service: " << error << '\n';
}

void PlayerAutomation::lastClientGone() {
    // The zero-delay call runs later from the event loop; because the window is its context, it is
    // dropped if the window is destroyed first.
    if (!endsWithLastClient_) return;
    // Outside the bus's own call, which may still be answering.
    QTimer::singleShot(0, &window_, [this] { window_.requestClose(ShutdownSource::Tomelet); });
}

void PlayerAutomation::execute(std::string_view macro) {
    conversation_.execute(fromUtf8(macro));
}

std::optional<std::string> PlayerAutomation::request(std::string_view item) {
    const std::optional<std::string> text = conversation_.request(fromUtf8(item));
    if (!text) return std::nullopt;
    return toUtf8(*text);
}

bool PlayerAutomation::execAction(std::string_view script) {
    // While the window is shutting down the script is not run, and false tells the caller so.
    if (window_.shuttingDown()) return false;
    interpreter_.RunScript(fromUtf8(script), 0, AutomationScriptSource, {});
    return true;
}

std::optional<std::string> PlayerAutomation::getVariable(std::string_view name,
                                                         std::string& error) {
    const std::optional<std::string> value = readAutomationVariable(variables_, fromUtf8(name));
    if (!value) {
        error = MissingAutomationVariableName;
        return std::nullopt;
    }
    return toUtf8(*value);
}

bool PlayerAutomation::setVariable(std::string_view name, std::string_view value,
                                   std::string& error) {
    // A name that reduces to nothing is refused rather than setting a variable with an empty name.
    const std::string bare = automationVariableName(fromUtf8(name));
    if (bare.empty()) {
        error = MissingAutomationVariableName;
        return false;
    }
    variables_.SetVariable(bare, fromUtf8(value));
    return true;
}

} // namespace tomelet
