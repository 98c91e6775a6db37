#pragma once

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptHost.h"
#include "engine/SystemVariableProviders.h"
#include "engine/SystemVariables.h"
#include "engine/VariableStore.h"
#include "package/PublicationModel.h"
#include "platform/HeadlessClipboard.h"
#include "platform/HeadlessMessagePump.h"
#include "platform/LinuxSystemInfo.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// Runs action scripts without a window: an action script, or a publication text whose
// settings, localised texts, start-up, subroutine and shut-down actions apply. Messages are
// posted to a headless pump; alerts and error reports go to streams.
class ScriptRunner final : public ScriptHost, private PublicationProvider {
public:
    // `output` receives the alerts a script shows (AlertBox); `errors` what the error dialog
    // and the failure display would show.
    ScriptRunner(std::ostream& output, std::ostream& errors);
    // Alerts and errors on one stream.
    explicit ScriptRunner(std::ostream& display) : ScriptRunner(display, display) {}
    ~ScriptRunner() override;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // A publication text is recognised by its first line, a key or marker of the format;
    // anything else is an action script. False, with `error` set, for a publication text
    // that does not read.
    bool load(std::string_view text, std::string& error);
    // The file the script or publication came from ([PubDir], the first line of
    // [CommandLine]) and the parameters after it.
    void setCommandLine(std::string file, std::vector<std::string> parameters);
    // The answer the Exit command's question gets (Yes unless told otherwise).
    void setExitAnswer(bool yes) { exitAnswer_ = yes; }

    // Runs the start-up action, then the messages still pending; the exit code is the
    // integer value of [AppExitCode] (0 when it is not one).
    int run();

    bool closed() const { return closed_; }
    bool isPublication() const { return publication_; }
    VariableStore& variables() { return variables_; }
    HeadlessMessagePump& pump() { return pump_; }
    Interpreter& interpreter() { return interpreter_; }
    CommandRegistry& registry() { return registry_; }
    const PublicationModel& model() const { return model_; }
    // Input locks taken and not yet released.
    int inputLocks() const { return inputLocks_; }

    // ScriptHost
    std::string_view subroutineScript() const override;
    void showError(std::string_view text) override;
    void showFailure(std::string_view message) override;
    bool askToExit(std::string_view title, std::string_view message) override;
    void closeByScript() override;
    bool escapeMayClose() const override;
    void restartIdleTimer() override {}
    void setInputEnabled(bool enabled) override;

private:
    // PublicationProvider
    std::string pageTitle() const override { return {}; }
    int pageIndex() const override { return 0; }
    int pageListCount() const override { return static_cast<int>(model_.pages.size()); }
    std::string author() const override { return model_.settings.author; }
    std::string version() const override { return model_.settings.publicationVersion; }
    char kind() const override { return 'A'; }
    bool testRun() const override { return false; }
    std::string packageFile() const override { return file_; }
    std::string executableFile() const override { return file_; }
    std::string commandLineText() const override;
    std::int64_t paletteColours() const override { return 16777216; }

    std::string localised(LocalisedText text) const;

    std::ostream& errors_;
    VariableStore variables_;
    SystemVariables systemVariables_;
    LinuxSystemInfo systemInfo_;
    HeadlessClipboard clipboard_{
        [this](std::string_view message) { variables_.SetLastError(message); }};
    CommandRegistry registry_;
    HeadlessMessagePump pump_;
    Interpreter interpreter_;
    PublicationModel model_;
    bool publication_ = false;
    std::string file_;
    std::vector<std::string> parameters_;
    bool exitAnswer_ = true;
    bool shuttingDown_ = false;
    bool closed_ = false;
    int inputLocks_ = 0;
};

// Whether a text is a publication text rather than an action script: its first line that is
// not empty is a key or a marker the publication format knows.
bool looksLikePublicationText(std::string_view text);

} // namespace tomelet
