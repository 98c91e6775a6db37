/*
 * Tests the RegistryRead and RegistryWrite script commands against an EmulatedRegistry whose data
 * lives in a file inside a temporary folder. Commands run through the CommandTest fixture, and the
 * checks look at the result variable and at LastError. Some tests put typed values into the store
 * directly, or read them back directly, because script text alone cannot set or show a value's
 * type. The read helper puts a marker in the result variable first, so a read that assigns nothing
 * is plain to see.
 */
#include "commands/RegistryCommands.h"

#include "platform/EmulatedRegistry.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

class RegistryCommandsTest : public CommandTest {
protected:
    // Members are built before this body runs, so the store already exists when the registry
    // commands are bound to it.
    RegistryCommandsTest() { bindRegistryCommands(registry, store); }

    std::string read(const std::string& root, const std::string& key) {
        // The "unread" marker stays in place whenever the command fails before assigning [r].
        variables.SetVariable("r", "unread");
        run("RegistryRead", {root, key, "[r]"});
        return value("r");
    }

    // The folder must be declared before the store, because the store's path is built from it and
    // members are initialized in declaration order.
    TemporaryFolder folder;
    EmulatedRegistry store{(folder / "registry").string()};
};

TEST_F(RegistryCommandsTest, WrittenTextsReadBack) {
    // Each pair is the text written and the text expected back. The code-34 reference yields a
    // quote and [#0] ends the text, so "cut" never reaches the store. Empty text round-trips as
    // empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"two\r\nlines", "two\r\nlines"},
        {"\xE9\xFF\x80", "\xE9\xFF\x80"},
        {"[#34]x[#0]cut", "\"x"},
        {"", ""},
    };
    for (const auto& [written, expected] : cases) {
        SCOPED_TRACE(written);
        // LastError is set to "old" before each command, so an empty value afterwards proves the
        // command cleared it.
        variables.SetVariable("LastError", "old");
        run("RegistryWrite", {"HKEY_CURRENT_USER", "Software\\Pub\\Name", written});
        EXPECT_EQ(lastError(), "");
        variables.SetVariable("LastError", "old");
        // A lower-case root and a key padded with spaces still find the value, so both are trimmed
        // and the root name is matched without regard to case.
        EXPECT_EQ(read(" hkey_current_user ", " Software\\Pub\\Name "), expected);
        EXPECT_EQ(lastError(), "");
    }
}

TEST_F(RegistryCommandsTest, RootNamesSelectTheirRootAndAnyOtherTheUsers) {
    run("RegistryWrite", {"HKEY_LOCAL_MACHINE", "Software\\Pub\\Where", "machine"});
    // An unknown root name writes to the current user's root, so this write does not touch the
    // machine value.
    run("RegistryWrite", {"anything", "Software\\Pub\\Where", "user"});
    EXPECT_EQ(read("HKEY_LOCAL_MACHINE", "Software\\Pub\\Where"), "machine");
    EXPECT_EQ(read("HKEY_CURRENT_USER", "Software\\Pub\\Where"), "user");
    EXPECT_EQ(read("", "Software\\Pub\\Where"), "user");
    // Nothing was written under HKEY_CLASSES_ROOT, so the read fails, leaves the marker and sets
    // the error text.
    EXPECT_EQ(read("HKEY_CLASSES_ROOT", "Software\\Pub\\Where"), "unread");
    EXPECT_EQ(lastError(), "Invalid registry key!");
}

TEST_F(RegistryCommandsTest, TheLastBackslashSeparatesTheValueName) {
    // The key splits at its last backslash: "Software\\Pub\\" gives key Software\Pub with an empty
    // value name, and "TopValue" gives an empty key path with value name TopValue.
    run("RegistryWrite", {"", "Software\\Pub\\", "default"});
    EXPECT_EQ(store.read(RegistryRoot::CurrentUser, "Software\\Pub", "").value->data, "default");
    run("RegistryWrite", {"", "TopValue", "top"});
    EXPECT_EQ(store.read(RegistryRoot::CurrentUser, "", "TopValue").value->data, "top");
    EXPECT_EQ(read("", "Software\\Pub\\"), "default");
}

TEST_F(RegistryCommandsTest, AnEmptyKeyDoesNothing) {
    variables.SetVariable("LastError", "old");
    // A key made only of spaces trims to empty. Both commands then return without touching
    // LastError, and the store file is never created.
    run("RegistryWrite", {"", "  ", "x"});
    EXPECT_EQ(read("", ""), "unread");
    EXPECT_EQ(lastError(), "old");
    EXPECT_FALSE(std::filesystem::exists(store.storeFile()));
}

TEST_F(RegistryCommandsTest, MissingKeysAndValues) {
    // A missing key is an error. A missing value inside an existing key reads as empty with no
    // error.
    EXPECT_EQ(read("", "Software\\Absent\\Value"), "unread");
    EXPECT_EQ(lastError(), "Invalid registry key!");
    run("RegistryWrite", {"", "Software\\Pub\\Other", "x"});
    EXPECT_EQ(read("", "Software\\Pub\\Missing"), "");
    EXPECT_EQ(lastError(), "");
    // An empty path segment (the doubled backslash) and an unrecognized HKEY_ name are both
    // rejected.
    run("RegistryWrite", {"", "Software\\\\Pub\\x", "x"});
    EXPECT_EQ(lastError(), "Invalid registry key!");
    run("RegistryWrite", {"HKEY_DYN_DATA", "Pub\\x", "x"});
    EXPECT_EQ(lastError(), "Invalid registry key!");
}

// Holds the value placed in the store first, the text the command writes, the value expected in
// the store afterwards, and the text read back.
struct TypedWriteCase {
    RegistryValue existing;
    std::string written;
    RegistryValue stored;
    std::string readBack;
};

TEST_F(RegistryCommandsTest, WritesKeepTheTypeOfTheExistingValue) {
    // DWord -1 is stored as 0xFFFFFFFF and read back signed. Empty text stores 0. "4.5" and
    // 99999999999, which does not fit 32 bits, turn the value into a String, while QWord holds the
    // large number. An empty Binary write stores one zero byte but reads back empty. ExpandString
    // and MultiString become String.
    const std::vector<TypedWriteCase> cases = {
        {{RegistryValueType::DWord, {}, 7}, "42", {RegistryValueType::DWord, {}, 42}, "42"},
        {{RegistryValueType::DWord, {}, 7}, "-1", {RegistryValueType::DWord, {}, 0xFFFFFFFF}, "-1"},
        {{RegistryValueType::DWord, {}, 7}, "", {RegistryValueType::DWord, {}, 0}, "0"},
        {{RegistryValueType::DWord, {}, 7}, "4.5", {RegistryValueType::String, "4.5", 0}, "4.5"},
        {{RegistryValueType::DWord, {}, 7},
         "99999999999",
         {RegistryValueType::String, "99999999999", 0},
         "99999999999"},
        {{RegistryValueType::QWord, {}, 7},
         "99999999999",
         {RegistryValueType::QWord, {}, 99999999999},
         "99999999999"},
        {{RegistryValueType::Binary, "\x01", 0},
         "a\xFF",
         {RegistryValueType::Binary, "a\xFF", 0},
         "a\xFF"},
        {{RegistryValueType::Binary, "\x01", 0},
         "",
         {RegistryValueType::Binary, std::string(1, '\0'), 0},
         ""},
        {{RegistryValueType::ExpandString, "%x%", 0},
         "12",
         {RegistryValueType::String, "12", 0},
         "12"},
        {{RegistryValueType::MultiString, std::string("a\0b\0", 4), 0},
         "c",
         {RegistryValueType::String, "c", 0},
         "c"},
    };
    for (const TypedWriteCase& entry : cases) {
        SCOPED_TRACE(entry.written);
        // ASSERT stops the loop if seeding fails, since later checks would otherwise run against
        // the wrong existing type.
        ASSERT_EQ(store.write(RegistryRoot::CurrentUser, "Typed", "v", entry.existing).status,
                  RegistryStatus::Done);
        // The leading "!" keeps the rest as literal text, as "!2005-10-12" does for SetVar, so
        // "-1" and "4.5" are not evaluated first.
        run("RegistryWrite", {"", "Typed\\v", "!" + entry.written});
        EXPECT_EQ(lastError(), "");
        EXPECT_EQ(store.read(RegistryRoot::CurrentUser, "Typed", "v").value, entry.stored);
        EXPECT_EQ(read("", "Typed\\v"), entry.readBack);
    }
}

TEST_F(RegistryCommandsTest, ReadGivesEachTypeAsText) {
    // DWord reads as signed 32-bit, so 0x80000000 gives -2147483648. Binary zero bytes are
    // dropped. MultiString entries are joined with CR LF, without the final terminator.
    // ExpandString comes back unexpanded.
    const std::vector<std::pair<RegistryValue, std::string>> cases = {
        {{RegistryValueType::DWord, {}, 0x80000000u}, "-2147483648"},
        {{RegistryValueType::QWord, {}, 5}, "5"},
        {{RegistryValueType::Binary, std::string("a\0b\0", 4), 0}, "ab"},
        {{RegistryValueType::MultiString, std::string("a\0b\0", 4), 0}, "a\r\nb"},
        {{RegistryValueType::ExpandString, "%TEMP%", 0}, "%TEMP%"},
    };
    for (const auto& [stored, text] : cases) {
        ASSERT_EQ(store.write(RegistryRoot::CurrentUser, "Types", "v", stored).status,
                  RegistryStatus::Done);
        EXPECT_EQ(read("", "Types\\v"), text);
    }
}

TEST_F(RegistryCommandsTest, ADamagedStoreIsReportedAndKept) {
    // Overwriting the store file with non-store bytes must make both commands report damage, and
    // the write must leave the file exactly as it was.
    std::ofstream(store.storeFile(), std::ios::binary) << "garbage";
    EXPECT_EQ(read("", "Software\\x"), "unread");
    EXPECT_NE(lastError().find("is damaged"), std::string::npos) << lastError();
    run("RegistryWrite", {"", "Software\\x", "y"});
    EXPECT_NE(lastError().find("is damaged"), std::string::npos) << lastError();
    EXPECT_EQ(readFile(store.storeFile()), "garbage");
}

} // namespace
} // namespace tomelet::testing
