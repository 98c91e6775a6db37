// The engine's flags the player adds: for the root user the pages run without a sandbox
// (Chromium refuses one there), switched off through the engine's own flag so that Qt prints
// nothing about it; Chromium's log is kept to fatal errors. What the user set is kept.

#include "objects/browser/WebEngineLoader.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace tomelet {
namespace {

constexpr const char* Flags = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr const char* DisableSandbox = "QTWEBENGINE_DISABLE_SANDBOX";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// The process's own values, given back after each case.
class EngineFlagsTest : public ::testing::Test {
protected:
    ~EngineFlagsTest() override {
        setVariable(Flags, flags_);
        setVariable(DisableSandbox, disableSandbox_);
    }

private:
    const std::optional<std::string> flags_ = variable(Flags);
    const std::optional<std::string> disableSandbox_ = variable(DisableSandbox);
};

TEST_F(EngineFlagsTest, RootGetsTheEngineFlagOnceAndTheUsersChoiceIsKept) {
    struct Case {
        std::optional<std::string> flags;
        std::optional<std::string> disableSandbox;
        std::optional<std::string> flagsAfterwards;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "--no-sandbox"},
        {"", std::nullopt, "--no-sandbox"},
        {"--disable-gpu", std::nullopt, "--disable-gpu --no-sandbox"},
        // Already there: not a second time.
        {"--no-sandbox --disable-gpu", std::nullopt, "--no-sandbox --disable-gpu"},
        {"--disable-gpu --no-sandbox", std::nullopt, "--disable-gpu --no-sandbox"},
        // A flag that only begins the same is another flag.
        {"--no-sandbox-x", std::nullopt, "--no-sandbox-x --no-sandbox"},
        // The user's own switch (any value) decides; the flags stay as they are.
        {std::nullopt, "1", std::nullopt},
        {"--disable-gpu", "0", "--disable-gpu"},
    };
    for (const Case& rule : cases) {
        SCOPED_TRACE(rule.flags.value_or("(unset)") + " / " +
                     rule.disableSandbox.value_or("(unset)"));
        setVariable(Flags, rule.flags);
        setVariable(DisableSandbox, rule.disableSandbox);
        applySandboxRule();
        applySandboxRule();
        // Another user keeps the sandbox: nothing changes for them.
        EXPECT_EQ(variable(Flags), geteuid() == 0 ? rule.flagsAfterwards : rule.flags);
        EXPECT_EQ(variable(DisableSandbox), rule.disableSandbox);
    }
}

TEST_F(EngineFlagsTest, ChromiumLogsOnlyFatalErrorsUnlessTheUserChoseWhatItLogs) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "--log-level=3"},
        {"", "--log-level=3"},
        {"--disable-gpu", "--disable-gpu --log-level=3"},
        {"--log-level=0", "--log-level=0"},
        {"--disable-gpu --enable-logging=stderr", "--disable-gpu --enable-logging=stderr"},
        {"--v=1", "--v=1"},
        {"--vmodule=zygote*=1", "--vmodule=zygote*=1"},
    };
    for (const auto& [flags, afterwards] : cases) {
        SCOPED_TRACE(flags.value_or("(unset)"));
        setVariable(Flags, flags);
        applyLoggingRule();
        applyLoggingRule();
        EXPECT_EQ(variable(Flags), afterwards);
    }
}

} // namespace
} // namespace tomelet
