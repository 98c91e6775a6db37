#pragma once

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"
#include "services/internet/InternetBusy.h"
#include "services/internet/TransferProgressView.h"
#include "tests/support/SilentScriptHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tomelet::testing {

// What the progress window was asked to show, and a Cancel button the test can press.
struct RecordedProgress {
    std::vector<TransferProgressTexts> opened;
    std::vector<std::int64_t> shown;
    bool cancelPressed = false;
    int openCount = 0;
};

class RecordingProgressView final : public TransferProgressView {
public:
    explicit RecordingProgressView(RecordedProgress& record) : record_(record) {}
    void showProgress(std::int64_t progress) override { record_.shown.push_back(progress); }
    bool cancelled() const override { return record_.cancelPressed; }

private:
    RecordedProgress& record_;
};

// Scripts run through the interpreter on a message queue without a window system, with the
// network commands bound the way the player binds them.
class TransferFixture : public ::testing::Test {
protected:
    TransferFixture() {
        // Loopback servers only: a proxy from the environment would be asked instead.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            ::unsetenv(name);
    }

    std::function<std::unique_ptr<TransferProgressView>(const TransferProgressTexts&)>
    progressWindow() {
        return [this](const TransferProgressTexts& texts) {
            progress.opened.push_back(texts);
            ++progress.openCount;
            return std::make_unique<RecordingProgressView>(progress);
        };
    }
    std::function<void()> wake() {
        return [this] { pump.post([] {}); };
    }

    void run(const std::string& script) { interpreter.RunScript(script, 0, 1, "Button"); }
    std::string value(std::string_view name) const { return variables.LookupVariable(name); }
    std::string lastError() const { return value("LastError"); }

    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    SilentScriptHost host;
    Interpreter interpreter{variables, registry, pump, host};
    InternetBusy busy;
    RecordedProgress progress;
    TemporaryFolder folder;
};

} // namespace tomelet::testing
