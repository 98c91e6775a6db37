/*
 * Tests the variable commands through the CommandTest fixture: SetVar, DefineVar, DeleteArray,
 * GetArrayInfo, PopulateStr, ClearVariables, SaveVariables and LoadVariables. A type given by
 * DefineVar decides how SetVar prepares a value: untyped and numeric variables evaluate it as a
 * formula, String only expands references, and an empty value deletes untyped variables but resets
 * typed ones to their empty value. Array commands work on the variables whose names are the array
 * name plus an integer suffix, counting both local and global ones. Table cases call clearLists on
 * each pass so that no earlier definition or element carries over.
 */
#include "engine/LocalVariableScope.h"
#include "tests/commands/CommandFixture.h"
#include "tests/engine/VariableStoreFixture.h"
#include "tests/support/TestFiles.h"

#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

using VariableCommandsTest = CommandTest;

struct AssignmentCase {
    std::string type;
    std::string format;
    std::string value;
    std::string stored;
};

// What SetVar stores for a value as written, by the variable's type.
TEST_F(VariableCommandsTest, SetVarPreparesTheValueByTheVariablesType) {
    const std::vector<AssignmentCase> cases = {
        {"", "", "[w]+18", "20"},
        {"", "", "2005-10-12", "1983"},
        {"", "", "!2005-10-12", "2005-10-12"},
        {"", "", "!", ""},
        {"", "", "-", "-"},
        {"", "", "1/0", "Error"},
        {"", "", "abc def", "abc def"},
        {"String", "", "[w]+18", "2+18"},
        {"String", "", "!x", "x"},
        {"Date", "yyyy-mm-dd", "2005-10-12", "2005-10-12"},
        {"Integer", "", "$12+3", "15"},
        {"Integer", "", "4*2", "8"},
        {"Currency", "", "$12.5", "12.50"},
        {"Decimal", "", "$1+1", "2.00"},
        {"Boolean", "", "1-1", "False"},
    };
    for (const AssignmentCase& entry : cases) {
        SCOPED_TRACE(entry.type + " <- " + entry.value);
        variables.clearLists();
        variables.SetVariable("w", "2");
        // DefineVar's arguments are the name, type, format, scope and initial value.
        if (!entry.type.empty()) run("DefineVar", {"[x]", entry.type, entry.format, "", ""});
        run("SetVar", {"[x]", entry.value});
        EXPECT_EQ(value("x"), entry.stored);
    }
}

TEST_F(VariableCommandsTest, SetVarNamesTheVariableThroughInnerReferences) {
    variables.SetVariable("i", "3");
    // The inner [i] is resolved first, so the assignment goes to item3. A bare name without
    // brackets is accepted too.
    run("SetVar", {"[item[i]]", "seven"});
    EXPECT_EQ(value("item3"), "seven");
    run("SetVar", {"total", "12"});
    EXPECT_EQ(value("total"), "12");
}

TEST_F(VariableCommandsTest, SetVarWithAnEmptyValueDeletesUntypedAndResetsTyped) {
    variables.SetVariable("plain", "1");
    run("DefineVar", {"[count]", "Integer", "", "", "9"});
    run("SetVar", {"[plain]", ""});
    // The untyped variable is deleted, while the Integer one drops to 0, not back to its initial
    // value of 9.
    run("SetVar", {"[count]", ""});
    EXPECT_FALSE(exists("plain"));
    EXPECT_EQ(value("count"), "0");
}

// SetVar finds its variable once: the value is prepared for, and stored in, that variable.
TEST_F(VariableCommandsTest, SetVarAssignsToTheVariableItFindsWithItsRules) {
    test::FakeSystemVariables system;
    variables.setSystemVariables(&system);
    variables.SetVariable("n", "global");
    {
        LocalVariableScope scope(variables);
        // [N] defines a local n that hides the global one. "$[n]+1" uses the local 5, giving 6,
        // and "six" is refused, leaving 6 and setting LastError.
        run("DefineVar", {"[N]", "Integer", "", "Local", "5"});
        run("SetVar", {"[n]", "$[n]+1"});
        EXPECT_EQ(value("n"), "6");
        run("SetVar", {"[n]", "six"});
        EXPECT_EQ(value("n"), "6");
        EXPECT_EQ(lastError(), "\"six\" is not a valid integer value.");
        EXPECT_EQ(variables.globals().find("n")->value(), "global");
    }
    // After the scope ends, n is the untyped global again, so 2+1 is evaluated to 3.
    run("SetVar", {"[n]", "2+1"});
    EXPECT_EQ(value("n"), "3");
    run("SetVar", {"[PageTitle]", "1+1"});
    EXPECT_EQ(lastError(), "Cannot modify value of read-only global variable [PageTitle].");
    EXPECT_FALSE(exists("PageTitle"));
    // WindowWidth is passed to the system-variables object as "640" and never stored as an
    // ordinary variable.
    run("SetVar", {"[WindowWidth]", "600+40"});
    EXPECT_EQ(system.windowWidth, "640");
    EXPECT_FALSE(exists("WindowWidth"));
    // The store is detached before the local system object is destroyed at the end of the test.
    variables.setSystemVariables(nullptr);
}

TEST_F(VariableCommandsTest, DefineVarKeepsTheValueOfAnUnchangedDefinition) {
    run("DefineVar", {"[n]", "Integer", "", "", "5"});
    EXPECT_EQ(value("n"), "5");
    run("SetVar", {"[n]", "7"});
    // The definition matches once the type is trimmed and case is ignored, so the value 7
    // survives. The changed definition that follows re-evaluates its initial 1+1 with format 3,
    // giving 2.000.
    run("DefineVar", {"[n]", " integer ", "", "", "5"});
    EXPECT_EQ(value("n"), "7");
    run("DefineVar", {"[n]", "Decimal", "3", "", "1+1"});
    EXPECT_EQ(value("n"), "2.000");
}

TEST_F(VariableCommandsTest, DefineVarEvaluatesTheInitialValueOnlyForNonTextTypes) {
    // String keeps "1+1" as text, Currency evaluates "$3*2" to 6.00, and Undefined evaluates 1+1
    // to 2.
    run("DefineVar", {"[s]", "String", "", "", "1+1"});
    run("DefineVar", {"[c]", "Currency", "", "", "$3*2"});
    run("DefineVar", {"[u]", "Undefined", "", "", "1+1"});
    EXPECT_EQ(value("s"), "1+1");
    EXPECT_EQ(value("c"), "6.00");
    EXPECT_EQ(value("u"), "2");
}

TEST_F(VariableCommandsTest, DefineVarScopeLocalIsTrimmedAndCaseless) {
    // A trimmed, caseless "local" puts the variable in the local list. "Locally" is not that word,
    // so there the variable is created where exists finds it.
    run("DefineVar", {"[here]", "String", "", " LOCAL ", "x"});
    ASSERT_NE(variables.locals(), nullptr);
    EXPECT_NE(variables.locals()->find("here"), nullptr);
    EXPECT_FALSE(exists("here"));
    run("DefineVar", {"[there]", "String", "", "Locally", "y"});
    EXPECT_TRUE(exists("there"));
}

// The definition fails, and the variable is then assigned its initial value untyped.
TEST_F(VariableCommandsTest, DefineVarWithAnUnknownTypeReportsIt) {
    // The unknown type is reported and the variable stays Undefined, yet its initial 1+2 is still
    // evaluated to 3.
    run("DefineVar", {"[x]", "Float", "", "", "1+2"});
    EXPECT_EQ(lastError(), "\"Float\" is not a valid variable type.");
    EXPECT_EQ(variables.GetVariableType("x"), VariableType::Undefined);
    EXPECT_EQ(value("x"), "3");
}

TEST_F(VariableCommandsTest, DeleteArrayClearsFromTheLowestToTheLastIndex) {
    struct Case {
        std::string last;
        std::vector<std::string> remaining;
    };
    const std::vector<Case> cases = {
        {"All", {"a0x"}},
        {"all", {"a0x"}},
        {"2", {"a5", "a0x"}},
        {"1+1", {"a5", "a0x"}},
        {"0", {"a1", "a2", "a5", "a0x"}},
        {"many", {"a0x"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.last);
        variables.clearLists();
        for (const char* name : {"a1", "a2", "a5", "a0x"})
            variables.SetVariable(name, "v");
        run("DeleteArray", {"[a]", entry.last});
        std::vector<std::string> remaining;
        for (const VarLine& line : variables.globals())
            remaining.push_back(line.name);
        EXPECT_EQ(remaining, entry.remaining);
    }
}

TEST_F(VariableCommandsTest, DeleteArrayGivesTypedElementsTheirEmptyValue) {
    run("DefineVar", {"[b1]", "Integer", "", "", "4"});
    variables.SetVariable("b2", "x");
    // The typed element drops to 0 and the untyped one is deleted.
    run("DeleteArray", {"[b]", "All"});
    EXPECT_EQ(value("b1"), "0");
    EXPECT_FALSE(exists("b2"));
}

// Two elements far apart: the work follows the elements, not the distance between them.
TEST_F(VariableCommandsTest, ArrayCommandsOverElementsFarApart) {
    variables.SetVariable("far1", "x");
    variables.SetVariable("far2000000000", "y");
    variables.SetVariable("far-2147483648", "z");
    run("GetArrayInfo", {"[far]", "[low]", "[high]", "[count]"});
    EXPECT_EQ(value("low"), "-2147483648");
    EXPECT_EQ(value("high"), "2000000000");
    EXPECT_EQ(value("count"), "3");
    run("DeleteArray", {"[far]", "All"});
    EXPECT_FALSE(exists("far1"));
    EXPECT_FALSE(exists("far2000000000"));
    EXPECT_FALSE(exists("far-2147483648"));
}

TEST_F(VariableCommandsTest, GetArrayInfoWithoutElementsAssignsOnlyTheCount) {
    variables.SetVariable("low", "keep");
    // Without elements, low and high are left alone (high is never created) and only the count of
    // 0 is assigned.
    run("GetArrayInfo", {"[none]", "[low]", "[high]", "[count]"});
    EXPECT_EQ(value("low"), "keep");
    EXPECT_FALSE(exists("high"));
    EXPECT_EQ(value("count"), "0");
}

TEST_F(VariableCommandsTest, GetArrayInfoCountsLocalAndGlobalElements) {
    run("DefineVar", {"[e7]", "String", "", "Local", "l"});
    variables.SetVariable("e3", "g");
    // The local e7 and the global e3 are counted together, giving low 3, high 7 and a count of 2.
    run("GetArrayInfo", {"[e]", "[low]", "[high]", "[count]"});
    EXPECT_EQ(value("low"), "3");
    EXPECT_EQ(value("high"), "7");
    EXPECT_EQ(value("count"), "2");
}

TEST_F(VariableCommandsTest, PopulateStrExpandsWhatTheFirstExpansionProduced) {
    variables.SetVariable("name", "Ada");
    variables.SetVariable("template", "Hello [name]!");
    // The first expansion of [template] produces "Hello [name]!", and that result is expanded
    // again. Likewise, the code references build [name], which is then resolved.
    run("PopulateStr", {"[template]", "[out]"});
    EXPECT_EQ(value("out"), "Hello Ada!");
    run("PopulateStr", {"[#91]name[#93] and [name]", "[out]"});
    EXPECT_EQ(value("out"), "Ada and Ada");
}

TEST_F(VariableCommandsTest, ClearVariablesWithAListAndWithout) {
    variables.SetVariable("a", "1");
    variables.SetVariable("b", "2");
    variables.SetVariable("c", "3");
    run("DefineVar", {"[t]", "Boolean", "", "", "Yes"});
    // A list clears only the named variables. With no argument, every untyped variable is deleted
    // and the typed Boolean is reset to False.
    run("ClearVariables", {"a,b"});
    EXPECT_FALSE(exists("a"));
    EXPECT_FALSE(exists("b"));
    EXPECT_TRUE(exists("c"));
    run("ClearVariables", {});
    EXPECT_FALSE(exists("c"));
    EXPECT_EQ(value("t"), "False");
}

TEST_F(VariableCommandsTest, SaveAndLoadVariablesRoundTripsMultiLineAndHighBytes) {
    TemporaryFolder folder;
    const std::string file = (folder / "vars.txt").string();
    variables.SetVariable("text", "line one\r\nline \xE9\xFF two");
    run("SaveVariables", {file});
    EXPECT_EQ(lastError(), "");
    // Clearing between save and load ensures the checked value comes from the file, with CR LF and
    // high bytes intact.
    variables.clearLists();
    run("LoadVariables", {file});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(value("text"), "line one\r\nline \xE9\xFF two");
}

TEST_F(VariableCommandsTest, LoadVariablesFromAMissingFileReportsIt) {
    TemporaryFolder folder;
    run("LoadVariables", {(folder / "absent.txt").string()});
    // Only a non-empty LastError is required; its exact text is not fixed.
    EXPECT_NE(lastError(), "");
}

} // namespace
} // namespace tomelet::testing
