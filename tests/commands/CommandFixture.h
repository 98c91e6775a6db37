#pragma once

#include "commands/CoreCommands.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "tests/support/PreparedCommand.h"
#include "tests/support/RecordingScriptRun.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tomelet::testing {

// Runs commands as a script line does: arguments as written, prepared by the command's kinds,
// then dispatched to the bound handler.
class CommandTest : public ::testing::Test {
protected:
    CommandTest() { bindCoreCommands(registry); }

    void run(std::string_view command, std::initializer_list<std::string> values) {
        ASSERT_TRUE(runPreparedCommand(registry, command, values, variables, scriptRun)) << command;
    }

    std::string value(std::string_view name) const { return variables.LookupVariable(name); }
    bool exists(std::string_view name) const { return variables.globals().find(name) != nullptr; }
    std::string lastError() const { return value("LastError"); }

    VariableStore variables;
    CommandRegistry registry;
    RecordingScriptRun scriptRun;
};

} // namespace tomelet::testing
