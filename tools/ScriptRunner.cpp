/*
 * Hosts the script interpreter without a window, running an action script or a publication text
 * from a terminal. The constructor wires system variables, core commands, dialog stubs and
 * terminal alerts into one registry. load then decides what the text is and fills the model, and
 * run executes the start-up action and drains the headless message pump. Errors, failures and the
 * exit question go to the errors stream, and a close request runs the shut-down action, which can
 * veto it.
 */
#include "tools/ScriptRunner.h"

#include "commands/CoreCommands.h"
#include "engine/LenientNumber.h"
#include "engine/MathCommands.h"
#include "engine/ScriptLanguage.h"
#include "engine/ScriptRun.h"
#include "messages/Messages.h"
#include "package/InputStream.h"
#include "package/PublicationKeys.h"
#include "package/PublicationTextReader.h"
#include "platform/CodePage.h"
#include "tools/TerminalAlert.h"

#include <ostream>

namespace tomelet {

namespace {

constexpr std::uint8_t StartupActionSource = 52;

// Every byte up to 0x20, the space and all control characters, counts as blank.
bool isBlankOrControl(char byte) {
    return static_cast<unsigned char>(byte) <= 0x20;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

// Without a window nobody sees a dialog or answers it.
void bindUnavailableDialogs(CommandRegistry& registry) {
    for (const CommandId id : {CommandId::MessageBox, CommandId::InputBox, CommandId::FileOpenBox,
                               CommandId::FileSaveBox, CommandId::FolderBox})
        registry.bind(id, [](CommandCall& call) {
            call.run.ReportError(
                CommandNotAvailableCode,
                call.command.name + " is not available: this player has no window, so no dialogs.");
        });
}

} // namespace

bool looksLikePublicationText(std::string_view text) {
    // Only the first non-blank line decides, and CR, LF or CRLF all end a line.
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        // The key keeps its '=' (e.g. "Title=x" looks up "Title="), and a line without '=' is
        // looked up whole as a marker. A line starting with '=' leaves just "=" and is never taken
        // for a publication text.
        const std::string_view key =
            equals == std::string_view::npos ? line : trimmed(line.substr(0, equals + 1));
        if (equals != std::string_view::npos && key.size() == 1) return false;
        return findPublicationKey(key) != nullptr;
    }
    return false;
}

ScriptRunner::ScriptRunner(std::ostream& output, std::ostream& errors)
    : errors_(errors), interpreter_(variables_, registry_, pump_, *this) {
    SystemVariableProviders providers;
    providers.publication = this;
    providers.actionRun = &interpreter_;
    providers.systemInfo = &systemInfo_;
    providers.clipboard = &clipboard_;
    systemVariables_.bind(providers);
    systemVariables_.attachTo(variables_);
    bindCoreCommands(registry_);
    bindUnavailableDialogs(registry_);
    bindTerminalAlert(registry_, output);
    seedRandomFromClock();
}

ScriptRunner::~ScriptRunner() {
    // The store is detached from the system variables because systemVariables_ is declared after
    // variables_ and so is destroyed first.
    releaseScriptLanguageEngine();
    variables_.setSystemVariables(nullptr);
}

bool ScriptRunner::load(std::string_view text, std::string& error) {
    // Each load starts from a fresh model, so nothing from an earlier load survives. A plain
    // script becomes the whole start-up action.
    model_ = PublicationModel{};
    publication_ = looksLikePublicationText(text);
    if (!publication_) {
        model_.settings.startupAction = std::string(text);
    } else {
        MemoryInputStream stream(text);
        PublicationReadResult read = readPublicationText(stream);
        if (!read.success) {
            error = read.errorMessage;
            return false;
        }
        model_ = std::move(read.model);
    }
    // Error display follows the publication's showErrors setting, or the model's default for a
    // plain script.
    interpreter_.setErrorDisplay(model_.settings.showErrors);
    return true;
}

void ScriptRunner::setCommandLine(std::string file, std::vector<std::string> parameters) {
    file_ = std::move(file);
    parameters_ = std::move(parameters);
}

std::string ScriptRunner::commandLineText() const {
    std::string text;
    for (const std::string& parameter : parameters_) {
        // Parameters are joined with CR and no trailing separator, e.g. {"a", "b"} gives "a\rb"
        // and none gives an empty text. The first parameter is recognised by its address.
        if (&parameter != &parameters_.front()) text += '\r';
        text += parameter;
    }
    return text;
}

int ScriptRunner::run() {
    if (!model_.settings.startupAction.empty())
        interpreter_.RunScript(model_.settings.startupAction, 0, StartupActionSource, {});
    // Messages are handled one at a time until a script closes the runner or the pump reports
    // nothing more to handle.
    while (!closed_ && pump_.handleOneMessage()) {
    }
    // An [AppExitCode] that is not an integer gives exit code 0.
    return readInteger(variables_.LookupVariable("AppExitCode")).value_or(0);
}

std::string_view ScriptRunner::subroutineScript() const {
    return model_.settings.subroutineAction;
}

std::string ScriptRunner::localised(LocalisedText text) const {
    return model_.localisedTexts[static_cast<std::size_t>(text)];
}

void ScriptRunner::showError(std::string_view text) {
    errors_ << terminalLines(text) << '\n';
}

void ScriptRunner::showFailure(std::string_view message) {
    errors_ << "Unexpected failure: " << terminalLines(message) << '\n';
}

bool ScriptRunner::askToExit(std::string_view title, std::string_view message) {
    const std::string yes = localised(LocalisedText::Yes);
    const std::string no = localised(LocalisedText::No);
    // The question and the preset answer are written together, using the localised Yes and No
    // words, or English when a localised text is empty.
    errors_ << terminalLines(title) << ": " << terminalLines(message) << " ["
            << (yes.empty() ? "Yes" : yes) << "/" << (no.empty() ? "No" : no) << "] "
            << (exitAnswer_ ? (yes.empty() ? "Yes" : yes) : (no.empty() ? "No" : no)) << '\n';
    return exitAnswer_;
}

void ScriptRunner::closeByScript() {
    if (closed_) return;
    const std::string& shutdown = model_.settings.shutdownAction;
    // shuttingDown_ stops a close requested from inside the shut-down action from running that
    // action again. Such an inner request closes at once.
    if (!shutdown.empty() && !shuttingDown_) {
        shuttingDown_ = true;
        variables_.SetVariable("[ShutdownStatus]", "TRUE");
        variables_.SetVariable("[ShutdownSource]", "Tomelet");
        interpreter_.RunScript(shutdown, 0, ShutdownActionSource, {});
        // The shut-down action vetoes the close by setting ShutdownStatus to anything but TRUE.
        // Both variables are cleared afterwards either way.
        const bool proceeds = equalsIgnoreCase(variables_.LookupVariable("ShutdownStatus"), "TRUE");
        variables_.SetVariable("[ShutdownStatus]", "");
        variables_.SetVariable("[ShutdownSource]", "");
        shuttingDown_ = false;
        if (!proceeds) return;
    }
    closed_ = true;
    interpreter_.setStopFlag();
}

bool ScriptRunner::escapeMayClose() const {
    return model_.settings.allowEscape;
}

void ScriptRunner::setInputEnabled(bool enabled) {
    // Each disable takes a lock and each enable releases one. The count is not clamped, so an
    // unmatched enable takes it below zero.
    inputLocks_ += enabled ? -1 : 1;
}

} // namespace tomelet
