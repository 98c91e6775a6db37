/*
 * Tests how one written script argument becomes the text a command receives. PrepareArgument does
 * this by the argument's kind: it strips a leading literal mark and reports it, expands variable
 * references, evaluates formulas, and resolves file names against the opened package or a test
 * run's file map. PrepareArguments applies it to each of an action's arguments. settleArguments
 * fixes ahead of time the arguments that cannot change and returns a mask of them, which a later
 * PrepareArguments call is given. SetUp fills the variables and writes and opens a package before
 * each test, and the fixture's context points at both.
 */
#include "engine/ArgumentPreparation.h"

#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "package/EmbeddedFileMap.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace tomelet {
namespace {

// One table row: the argument's kind and written text, the text preparation must give, and whether
// the literal mark must end up set.
struct PreparationCase {
    ArgumentKind kind;
    std::string input;
    std::string expected;
    bool literal;
};

// Names a failing row by its kind number and input, so a failure inside a loop over a table shows
// which row it was.
std::ostream& operator<<(std::ostream& stream, const PreparationCase& testCase) {
    return stream << "kind " << static_cast<int>(testCase.kind) << " \"" << testCase.input << "\"";
}

class ArgumentPreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        variables.SetVariable("a", "2");
        // Values that start with '!' let the cases check where a mark that comes from a variable
        // counts and where it does not.
        variables.SetVariable("Bang", "!hello");
        variables.SetVariable("BangDate", "!2005-10-12");
        variables.SetVariable("Date", "2005-10-12");
        variables.SetVariable("Pic", "logo.png");
        variables.SetVariable("MyDir", "C:\\data\\");
        variables.SetVariable("Flash", "embedded:\\\\\\flash.ocx");
        variables.SetVariable("Name", "Total");
        variables.SetVariable("Button", "OkButton");
        // Entries are stored under full folders or prefixes, so a bare name such as "logo.png" can
        // only be matched through the file-name part of an entry.
        testing::writePackage(packagePath,
                              {
                                  testing::stored("RUNTIME.PUB", "[Publication]"),
                                  testing::stored("C:\\Authoring\\Pics\\Logo.png", "logo"),
                                  testing::stored(":Short.txt", "colon"),
                                  testing::stored("embedded:\\\\\\flash.ocx", "ocx"),
                              });
        // A fatal failure here skips the test body, so no case runs against a package that did not
        // open.
        ASSERT_TRUE(testing::succeeded(package.OpenPackage(packagePath)));
    }

    void check(const PreparationCase& testCase, const ArgumentContext& context) {
        std::string text = testCase.input;
        // The mark starts out as the opposite of the expected value, so a row passes only if
        // PrepareArgument sets the mark itself.
        bool literal = !testCase.literal;
        PrepareArgument(testCase.kind, text, literal, context);
        EXPECT_EQ(text, testCase.expected) << testCase;
        EXPECT_EQ(literal, testCase.literal) << testCase;
    }

    VariableStore variables;
    testing::TemporaryFolder folder;
    // Declared after folder because members are initialised in declaration order and this path is
    // built from folder; context likewise follows package and variables.
    std::filesystem::path packagePath = folder / "arguments.pkg";
    Package package;
    // No embedded-file map, so these cases resolve file names against the package alone.
    ArgumentContext context{variables, &package, nullptr};
};

// Only a '!' at position 0 after expansion is stripped, and only one: "!!abc" gives "!abc", and "
// !abc" is left unchanged. "[Bang]" expands to "!hello", which loses its mark, but "x[Bang]" does
// not start with '!' and keeps it.
TEST_F(ArgumentPreparationTest, TextKindsTakeTheLiteralMarkEvenFromAVariable) {
    const PreparationCase cases[] = {
        {ArgumentKind::Text, "!abc", "abc", true},
        {ArgumentKind::Text, "!!abc", "!abc", true},
        {ArgumentKind::Text, "!", "", true},
        {ArgumentKind::Text, " !abc", " !abc", false},
        {ArgumentKind::Text, "a!b", "a!b", false},
        {ArgumentKind::Text, "[Bang]", "hello", true},
        {ArgumentKind::Text, "x[Bang]", "x!hello", false},
        {ArgumentKind::Text, " [Pic] ", " logo.png ", false},
        {ArgumentKind::Text, "1+2", "1+2", false},
        {ArgumentKind::Message, "![a] items", "2 items", true},
        {ArgumentKind::Message, "[Bang] world", "hello world", true},
        {ArgumentKind::Text, "[Missing]", "", false},
    };
    for (const PreparationCase& testCase : cases)
        check(testCase, context);
}

// Unmarked text is evaluated as a formula, so "2005-10-12" becomes 2005 - 10 - 12 = 1983. Text
// that does not form a formula ("3+", "hello") and plain numbers ("007", "1.50") stay as written.
// A missing variable gives "0" for Number but "" for Mixed.
TEST_F(ArgumentPreparationTest, NumberAndMixedEvaluateFormulasUnlessLiteral) {
    const PreparationCase cases[] = {
        {ArgumentKind::Mixed, "2005-10-12", "1983", false},
        {ArgumentKind::Mixed, "!2005-10-12", "2005-10-12", true},
        {ArgumentKind::Mixed, "[Date]", "1983", false},
        {ArgumentKind::Mixed, "[BangDate]", "2005-10-12", true},
        {ArgumentKind::Number, "[a]*3+1", "7", false},
        {ArgumentKind::Number, "10/4", "2.5", false},
        {ArgumentKind::Number, "1/0", "Error", false},
        {ArgumentKind::Mixed, "hello", "hello", false},
        {ArgumentKind::Mixed, "3+", "3+", false},
        {ArgumentKind::Mixed, "-5", "-5", false},
        {ArgumentKind::Mixed, "007", "007", false},
        {ArgumentKind::Number, "1.50", "1.50", false},
        {ArgumentKind::Number, "-", "-", false},
        {ArgumentKind::Number, "!", "", true},
        {ArgumentKind::Number, "[Missing]", "0", false},
        {ArgumentKind::Mixed, "[Missing]", "", false},
        {ArgumentKind::Number, "[Missing]+4", "4", false},
    };
    for (const PreparationCase& testCase : cases)
        check(testCase, context);
}

// A bare name is matched against the package's entries without regard to case. A name with a drive
// or UNC folder, a marked name, an unknown name and an empty name are all left as they are.
TEST_F(ArgumentPreparationTest, FileNamesWithoutFolderTurnIntoTheirEmbeddedEntries) {
    const PreparationCase cases[] = {
        {ArgumentKind::FileName, "logo.png", "C:\\Authoring\\Pics\\Logo.png", false},
        {ArgumentKind::FileName, "LOGO.PNG", "C:\\Authoring\\Pics\\Logo.png", false},
        {ArgumentKind::FileName, "short.txt", ":Short.txt", false},
        {ArgumentKind::FileName, "flash.ocx", "embedded:\\\\\\flash.ocx", false},
        {ArgumentKind::FileNameAlternative, "logo.png", "C:\\Authoring\\Pics\\Logo.png", false},
        {ArgumentKind::FileName, "!logo.png", "logo.png", true},
        {ArgumentKind::FileName, "C:\\logo.png", "C:\\logo.png", false},
        {ArgumentKind::FileName, "\\\\server\\share\\logo.png", "\\\\server\\share\\logo.png",
         false},
        {ArgumentKind::FileName, "missing.png", "missing.png", false},
        {ArgumentKind::FileName, "", "", false},
        // A name that came from a variable is taken as it is, trimmed.
        {ArgumentKind::FileName, "[Pic]", "logo.png", false},
        {ArgumentKind::FileName, "  [Pic]\t", "logo.png", false},
        {ArgumentKind::FileName, "  logo.png", "  logo.png", false},
    };
    for (const PreparationCase& testCase : cases)
        check(testCase, context);

    const ArgumentContext withoutPackage{variables, nullptr, nullptr};
    // Without a package there is nothing to match against, so the name stays as written.
    check({ArgumentKind::FileName, "logo.png", "logo.png", false}, withoutPackage);
}

TEST_F(ArgumentPreparationTest, TestRunMapsEmbeddedReferencesFromVariablesToDiskFiles) {
    // The map pairs embedded file names with paths on disk; lookups by name ignore case
    // ("OTHER.TXT" finds other.txt).
    const EmbeddedFileMap map =
        EmbeddedFileMap::parse("flash.ocx=/stand-ins/flash.ocx\xB6other.txt=/stand-ins/o.txt");
    const ArgumentContext testRun{variables, nullptr, &map};
    // Appending "[Missing]" adds no text, but it makes the argument contain a reference, which is
    // what these rows use to count it as coming from a variable.
    const PreparationCase cases[] = {
        {ArgumentKind::FileName, "[Flash]", "/stand-ins/flash.ocx", false},
        {ArgumentKind::FileName, " [Flash] ", "/stand-ins/flash.ocx", false},
        {ArgumentKind::FileNameAlternative, "[Flash]", "/stand-ins/flash.ocx", false},
        {ArgumentKind::DataFile, "embedded:\\\\\\OTHER.TXT[Missing]", "/stand-ins/o.txt", false},
        {ArgumentKind::FileName, "embedded:\\\\\\unknown.txt[Missing]",
         "embedded:\\\\\\unknown.txt", false},
        // Only the kinds that name files are mapped.
        {ArgumentKind::Text, "[Flash]", "embedded:\\\\\\flash.ocx", false},
    };
    for (const PreparationCase& testCase : cases)
        check(testCase, testRun);
}

// A DataFile written without references keeps only the part after its last '\' or '/'; a folder
// alone leaves "". A path built from a variable keeps its folder and is trimmed.
TEST_F(ArgumentPreparationTest, DataFilesWithoutVariablesLoseTheirFolder) {
    const PreparationCase cases[] = {
        {ArgumentKind::DataFile, "C:\\data\\list.txt", "list.txt", false},
        {ArgumentKind::DataFile, "sub/list.txt", "list.txt", false},
        {ArgumentKind::DataFile, "list.txt", "list.txt", false},
        {ArgumentKind::DataFile, "C:\\data\\", "", false},
        {ArgumentKind::DataFile, "!C:\\data\\list.txt", "C:\\data\\list.txt", true},
        {ArgumentKind::DataFile, "[MyDir]list.txt", "C:\\data\\list.txt", false},
        {ArgumentKind::DataFile, " [MyDir]list.txt ", "C:\\data\\list.txt", false},
    };
    for (const PreparationCase& testCase : cases)
        check(testCase, context);
}

// For these kinds '!' is neither stripped nor reported. A Variable argument loses its outer
// brackets while inner references expand ("[Item[a]]" gives "Item2"). An ObjectName is replaced by
// its variable's value, '!' included. None only expands ("[a]+1" gives "2+1").
TEST_F(ArgumentPreparationTest, NameKindsIgnoreTheLiteralMark) {
    const PreparationCase cases[] = {
        {ArgumentKind::Variable, "[Total]", "Total", false},
        {ArgumentKind::Variable, "[Item[a]]", "Item2", false},
        {ArgumentKind::Variable, "!x", "!x", false},
        {ArgumentKind::Variable, "x", "x", false},
        {ArgumentKind::ObjectName, "[Button]", "OkButton", false},
        {ArgumentKind::ObjectName, "!Button", "!Button", false},
        {ArgumentKind::ObjectName, "[Bang]", "!hello", false},
        {ArgumentKind::MenuItem, "!File|[Name]", "!File|Total", false},
        {ArgumentKind::None, "[a]+1", "2+1", false},
    };
    for (const PreparationCase& testCase : cases)
        check(testCase, context);
}

class PrepareArgumentsTest : public ArgumentPreparationTest {
protected:
    ScriptArguments prepare(const ActionRec& action, GroupKind groupKind,
                            std::initializer_list<std::string> values) {
        // Arguments are filled in order; count tracks how many slots of values are used.
        ScriptArguments arguments;
        for (const std::string& value : values)
            arguments.values[arguments.count++] = value;
        // Every mark starts true, so a later false shows that PrepareArguments cleared the mark,
        // even for arguments it does not prepare.
        literal.fill(true);
        PrepareArguments(action, groupKind, arguments, literal, context);
        return arguments;
    }
    // Looks up the record in the registry as constructed; the lookup's result is dereferenced
    // directly, so the name must be one the registry holds.
    const ActionRec& builtIn(std::string_view name) { return *registry.FindAction(name).action; }
    // Copies the written form into the working form that PrepareArguments edits, keeping order and
    // count.
    static ScriptArguments working(const WrittenArguments& written) {
        ScriptArguments arguments;
        for (int index = 0; index < written.count; ++index)
            arguments.values[arguments.count++] = written.values[index];
        return arguments;
    }

    CommandRegistry registry;
    std::array<bool, MaximumArgumentCount> literal{};
};

TEST_F(PrepareArgumentsTest, EachArgumentFollowsItsKind) {
    // FileRead's three arguments are handled by DataFile, Number and Variable rules: the folder is
    // dropped, 1+1 is evaluated to 2, and [x] is unwrapped to x.
    const ScriptArguments read =
        prepare(builtIn("FileRead"), GroupKind::BuiltIn, {"C:\\data\\list.txt", "1+1", "[x]"});
    EXPECT_EQ(read.values[0], "list.txt");
    EXPECT_EQ(read.values[1], "2");
    EXPECT_EQ(read.values[2], "x");
    for (bool mark : literal)
        EXPECT_FALSE(mark);

    const ScriptArguments length = prepare(builtIn("StrLen"), GroupKind::BuiltIn, {"!abc", "[n]"});
    EXPECT_EQ(length.values[0], "abc");
    EXPECT_EQ(length.values[1], "n");
    EXPECT_TRUE(literal[0]);
    EXPECT_FALSE(literal[1]);
}

// A line settles once what preparation cannot change, and later preparations pass over it:
// preparing the settled arguments must give what preparing the written ones gives.
TEST_F(PrepareArgumentsTest, SettledArgumentsPrepareAsTheWrittenOnes) {
    using enum ArgumentKind;
    ActionRec action;
    action.maximum = MaximumArgumentCount;
    action.kinds = {Text, Number, Mixed, Number, Variable, Variable, Text, Number, Mixed, Variable};
    WrittenArguments written;
    for (const char* value :
         {"hello", "1000000", "7", "1+1", "[x]", "[a[b]]", "!lit", "[x]", "-5", "[]"})
        written.values[written.count++] = value;
    WrittenArguments settled = written;
    // Bits 0, 1, 2 and 4 are set: the plain "hello", "1000000" and "7", and "[x]" unwrapped to
    // "x". The formula, the nested reference, the marked text, the reference read as a Number,
    // "-5" and "[]" stay unsettled.
    const std::uint16_t mask = settleArguments(action, GroupKind::PlugIn, settled);
    EXPECT_EQ(mask, 0b10111);
    EXPECT_EQ(settled.values[4], "x");

    ScriptArguments expected = working(written);
    std::array<bool, MaximumArgumentCount> expectedLiteral{};
    PrepareArguments(action, GroupKind::PlugIn, expected, expectedLiteral, context);
    ScriptArguments prepared = working(settled);
    // Given the mask, this call starts from the settled texts; every index must then match a full
    // preparation of the written ones, marks included.
    PrepareArguments(action, GroupKind::PlugIn, prepared, literal, context, mask);
    for (int index = 0; index < written.count; ++index) {
        EXPECT_EQ(prepared.values[index], expected.values[index]) << index;
        EXPECT_EQ(literal[index], expectedLiteral[index]) << index;
    }

    // Commands that prepare their own arguments get them as written, but for those their
    // handler prepares just by kind: SetVar's variable.
    WrittenArguments own = written;
    // Math prepares its own arguments, so nothing is settled and "[x]" stays written.
    EXPECT_EQ(settleArguments(builtIn("Math"), GroupKind::BuiltIn, own), 0);
    EXPECT_EQ(own.values[4], "[x]");
    WrittenArguments assignment;
    for (const char* value : {"[x]", "[x]+1"})
        assignment.values[assignment.count++] = value;
    // Only bit 0 is set: SetVar's target is unwrapped ahead of time, and its expression "[x]+1" is
    // left for the handler.
    EXPECT_EQ(settleArguments(builtIn("SetVar"), GroupKind::BuiltIn, assignment), 0b1);
    EXPECT_EQ(assignment.values[0], "x");
    EXPECT_EQ(assignment.values[1], "[x]+1");
}

TEST_F(PrepareArgumentsTest, SelfPreparingCommandsAreLeftAlone) {
    // Each of these gets its arguments untouched, whatever their shape, yet every mark still comes
    // back false.
    for (std::string_view name : {"Math", "SetVar", "Call", "DefineVar", "WhileEx", "IfEx"}) {
        const ActionRec& action = builtIn(name);
        const ScriptArguments arguments =
            prepare(action, GroupKind::BuiltIn, {"[a]", "!2005-10-12", "[Date]", "1+1", "x"});
        EXPECT_EQ(arguments.values[0], "[a]") << name;
        EXPECT_EQ(arguments.values[1], "!2005-10-12") << name;
        EXPECT_EQ(arguments.values[2], "[Date]") << name;
        EXPECT_EQ(arguments.values[3], "1+1") << name;
        for (bool mark : literal)
            EXPECT_FALSE(mark) << name;
    }
    // If is not among them: its operands are prepared, and their marks kept for it.
    const ScriptArguments condition =
        prepare(builtIn("If"), GroupKind::BuiltIn, {"!1+1", "=", "[a]"});
    // If's operands are prepared with the literal mark kept for the handler: "!1+1" is not
    // evaluated, and "[a]" becomes 2.
    EXPECT_EQ(condition.values[0], "1+1");
    EXPECT_EQ(condition.values[2], "2");
    EXPECT_TRUE(literal[0]);
    EXPECT_FALSE(literal[2]);
}

TEST_F(PrepareArgumentsTest, PlugInCommandsArePreparedWhateverTheirId) {
    ActionGroupRec& plugIn =
        registry.RegisterGroup("Extra", "extra.so", nullptr, GroupKind::PlugIn);
    // The id a plug-in chooses means nothing to the player, even SetVar's.
    registry.AddAction(plugIn, static_cast<std::int32_t>(CommandId::SetVar), "ExtraSum",
                       {ArgumentKind::Number, ArgumentKind::Variable, ArgumentKind::DataFile}, 3,
                       3);
    // The action just added is the last in the group, and it is prepared by its kinds even though
    // its id matches SetVar's.
    const ScriptArguments arguments = prepare(*plugIn.actions.back(), GroupKind::PlugIn,
                                              {"[a]+[a]", "[Result]", "C:\\x\\out.txt"});
    EXPECT_EQ(arguments.values[0], "4");
    EXPECT_EQ(arguments.values[1], "Result");
    EXPECT_EQ(arguments.values[2], "out.txt");
}

TEST_F(PrepareArgumentsTest, ArgumentsBeyondTheKindsAreOnlyExpanded) {
    // The text past GotoPrevPage's kinds is only expanded: there is no formula evaluation and no
    // mark, and the count stays at 2.
    const ScriptArguments arguments =
        prepare(builtIn("GotoPrevPage"), GroupKind::BuiltIn, {"[a]+1", "!x"});
    EXPECT_EQ(arguments.count, 2);
    EXPECT_EQ(arguments.values[0], "2+1");
    EXPECT_EQ(arguments.values[1], "!x");
    for (bool mark : literal)
        EXPECT_FALSE(mark);
}

} // namespace
} // namespace tomelet
