#include "tests/tools/ScriptRunnerFixture.h"

namespace tomelet::testing {
namespace {

std::string publication(std::initializer_list<std::string_view> startup,
                        std::initializer_list<std::string_view> subroutines,
                        std::string_view moreKeys = {}) {
    return "TITLE=Test\r\nSTARTUPACTION=" + publicationLines(startup) +
           "\r\nSUBROUTINEACTION=" + publicationLines(subroutines) + "\r\n" + std::string(moreKeys);
}

// Plain scripts are tested as files in tests/scripts; these need what only a publication text
// holds: subroutines and settings.
class ControlFlowTest : public ScriptRunnerTest,
                        public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ControlFlowTest, LeavesTheVariablesAndReportsAsExpected) {
    const ScriptCase& row = GetParam();
    const RunOutcome outcome = run(row.text);
    for (const auto& [name, value] : row.variables)
        EXPECT_EQ(variable(name), value) << "[" << name << "]";
    EXPECT_EQ(outcome.errors, row.errors);
}

const ScriptCase kPublicationCases[] = {
    {"GoSubRunsTheSubroutineAndComesBack",
     publication(
         {R"(SetVar "[log]" "!start ")", R"(GoSub "Work")", R"(SetVar "[log]" "![log]end")"},
         {":Other", R"(SetVar "[log]" "![log]other ")", "Return", ":work",
          R"(SetVar "[log]" "![log]work ")", "Return", R"(SetVar "[log]" "![log]never")"}),
     {{"log", "start work end"}},
     ""},
    {"GoSubToAMissingSubroutineStopsTheCaller",
     publication({R"(GoSub "Missing")", R"(SetVar "[a]" "ran")"}, {":Work", "Return"}),
     {{"a", ""}},
     "GOSUB\n\nAction references a subroutine that does not exist.\n"},
    {"AnErrorInASubroutineStopsOnlyTheSubroutine",
     publication({R"(GoSub "Broken")", R"(SetVar "[after]" "yes")"},
                 {":Broken", "Bogus", R"(SetVar "[a]" "ran")", "Return"}),
     {{"a", ""}, {"after", "yes"}},
     "BOGUS\n\nI don't understand this command!\n"},
    {"SubroutinesNest",
     publication({R"(GoSub "Outer")", R"(SetVar "[log]" "![log]main")"},
                 {":Outer", R"(GoSub "Inner")", R"(SetVar "[log]" "![log]outer ")", "Return",
                  ":Inner", R"(SetVar "[log]" "![log]inner ")", "Return"}),
     {{"log", "inner outer main"}},
     ""},
    {"ShowErrorsSettingOfThePublication",
     publication({"Bogus"}, {}, "SHOWERRORS=No\r\n"),
     {{"LastError", "BOGUS\r\rI don't understand this command!"}},
     ""},
};
INSTANTIATE_TEST_SUITE_P(Publications, ControlFlowTest, ::testing::ValuesIn(kPublicationCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tomelet::testing
