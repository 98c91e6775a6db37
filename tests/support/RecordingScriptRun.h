#pragma once

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tomelet::testing {

// A run that records the errors its commands report instead of composing them, and counts
// the times a command let waiting messages through, doing `onWaitingMessages` each time as a
// message handled then would.
class RecordingScriptRun : public ScriptRun {
public:
    struct Report {
        int code = 0;
        std::string text;
        long long number = 0;
    };

    void ReportError(int code, std::string_view text, long long number) override {
        reports.push_back({code, std::string(text), number});
    }
    std::uint8_t flags() const override { return runFlags; }
    std::string_view name() const override { return runName; }
    void handleWaitingMessages() override {
        ++waitingMessagesHandled;
        if (onWaitingMessages) onWaitingMessages();
    }

    std::vector<Report> reports;
    int waitingMessagesHandled = 0;
    std::function<void()> onWaitingMessages;
    std::uint8_t runFlags = 0;
    std::string runName = "Test";
};

// Calls a command handler directly, with arguments as a prepared line would give them.
struct DirectCommandCall {
    explicit DirectCommandCall(VariableStore& store) : variables(store) {}

    void run(const CommandHandler& handler, const ActionRec& command,
             std::initializer_list<std::string> values) {
        arguments = {};
        literal = {};
        for (const std::string& value : values)
            arguments.values[arguments.count++] = value;
        CommandCall call{command, arguments, literal, scriptRun, variables, package};
        handler(call);
    }

    VariableStore& variables;
    const Package* package = nullptr;
    ScriptArguments arguments;
    std::array<bool, MaximumArgumentCount> literal{};
    RecordingScriptRun scriptRun;
};

} // namespace tomelet::testing
