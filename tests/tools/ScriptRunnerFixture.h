#pragma once

#include "tools/ScriptRunner.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tomelet::testing {

// Script lines joined as a script file holds them.
inline std::string scriptLines(std::initializer_list<std::string_view> lines) {
    std::string script;
    for (std::string_view line : lines) {
        script += line;
        script += "\r\n";
    }
    return script;
}

// Lines as a publication text stores a multi-line value.
inline std::string publicationLines(std::initializer_list<std::string_view> lines) {
    std::string value;
    for (std::string_view line : lines) {
        if (!value.empty()) value += '\xB6';
        value += line;
    }
    return value;
}

// What a run through the runner left behind.
struct RunOutcome {
    int exitCode = 0;
    std::string errors;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    RunOutcome run(std::string_view text) {
        std::string error;
        EXPECT_TRUE(runner.load(text, error)) << error;
        RunOutcome outcome;
        outcome.exitCode = runner.run();
        outcome.errors = errors.str();
        return outcome;
    }
    std::string variable(std::string_view name) { return runner.variables().LookupVariable(name); }

    std::ostringstream errors;
    ScriptRunner runner{errors};
};

// One row of a table of scripts: what the variables hold and what the error display showed
// after the run.
struct ScriptCase {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string errors;
};

inline void PrintTo(const ScriptCase& row, std::ostream* out) {
    *out << row.name;
}

} // namespace tomelet::testing
