#pragma once

#include "engine/ScriptHost.h"

#include <string>
#include <string_view>
#include <vector>

namespace tomelet::testing {

// A host without a window for scripts run through the interpreter: it offers the subroutines
// given to it, keeps the failures shown and answers everything else as quietly as it can.
class SilentScriptHost : public ScriptHost {
public:
    std::string_view subroutineScript() const override { return subroutines; }
    void showError(std::string_view) override {}
    void showFailure(std::string_view message) override { failures.emplace_back(message); }
    bool askToExit(std::string_view, std::string_view) override { return false; }
    void closeByScript() override {}
    bool escapeMayClose() const override { return true; }
    void restartIdleTimer() override {}
    void setInputEnabled(bool) override {}

    std::string subroutines;
    std::vector<std::string> failures;
};

} // namespace tomelet::testing
