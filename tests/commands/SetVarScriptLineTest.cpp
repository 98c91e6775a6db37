#include "commands/CoreCommands.h"
#include "engine/ActionEval.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"
#include "tests/support/SilentScriptHost.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// SetVar run from a script line, whose variable argument the line works out once: what it
// assigns, reports and announces must not depend on that.
class SetVarScriptLineTest : public ::testing::Test {
protected:
    SetVarScriptLineTest() {
        bindCoreCommands(registry);
        variables.subscribe([this](std::string_view name, std::optional<std::string_view> value) {
            changes.push_back(std::string(name) + "=" + std::string(value.value_or("-")));
        });
    }

    void run(std::string_view script) { interpreter.RunScript(script, 0, 1, "Button"); }
    std::string value(std::string_view name) const { return variables.LookupVariable(name); }

    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    testing::SilentScriptHost host;
    Interpreter interpreter{variables, registry, pump, host};
    std::vector<std::string> changes;
};

TEST_F(SetVarScriptLineTest, ATypedVariableConvertsAndRefusesAsWhenNamedAfresh) {
    const std::string script = "SetVar \"[x]\" \"$[w]+18\"\r\nSetVar \"[x]\" \"[text]\"";
    variables.SetVariable("w", "2");
    variables.SetVariable("text", "six");
    run("DefineVar \"[x]\" \"Integer\" \"\" \"\" \"\"");
    changes.clear();
    run(script);
    EXPECT_EQ(value("x"), "20");
    EXPECT_EQ(value("LastError"), "\"six\" is not a valid integer value.");
    EXPECT_EQ(changes, (std::vector<std::string>{"[X]=20", "[LASTERROR]=\"six\" is not a valid "
                                                           "integer value."}));

    // The same parse after the type changed: the value is now prepared as text.
    run("DefineVar \"[x]\" \"String\" \"\" \"\" \"\"");
    run(script);
    EXPECT_EQ(value("x"), "six");
    run("SetVar \"[x]\" \"$[w]+18\"");
    EXPECT_EQ(value("x"), "$2+18");
}

// A registry change makes the line look its command up again, and work its arguments out
// for the record found then.
TEST_F(SetVarScriptLineTest, ALineAfterARegistryChangeUsesTheRecordFoundThen) {
    const std::string script = "SetVar \"[n]\" \"[n]+1\"";
    run(script);
    EXPECT_EQ(value("n"), "1");
    ActionGroupRec& plugIn =
        registry.RegisterGroup("Extras", "extras.so", nullptr, GroupKind::PlugIn);
    registry.AddAction(plugIn, 1, "Other", {ArgumentKind::Text}, 1, 1);
    run(script);
    EXPECT_EQ(value("n"), "2");
    registry.RemoveGroup(plugIn);
    registry.RegisterBuiltInCommands();
    bindCoreCommands(registry);
    run(script);
    EXPECT_EQ(value("n"), "3");
    EXPECT_TRUE(host.failures.empty());
}

} // namespace
} // namespace tomelet
