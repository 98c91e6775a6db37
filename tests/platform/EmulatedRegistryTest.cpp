/*
 * Drives an emulated registry whose keys and values persist in one text store file under a
 * temporary folder. Tests write through one instance and read back through it, or through a second
 * instance opened on the same file, which sees only what was stored. Together they cover case
 * folding of names and paths, default values, implicit parent keys and path validation. They also
 * cover the mapping of the classes and current-config roots onto other roots. Damaged or
 * unwritable store files must be refused and left unchanged.
 */
#include "platform/EmulatedRegistry.h"

#include "tests/support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

class EmulatedRegistryTest : public ::testing::Test {
protected:
    std::string storeFile() const { return (folder / "config" / "registry").string(); }
    void writeStore(const std::string& text) const {
        std::filesystem::create_directories(folder / "config");
        // Writes the text raw, so a test can place exact damaged contents, embedded NUL included.
        std::ofstream(storeFile(), std::ios::binary) << text;
    }

    TemporaryFolder folder;
    // Declared after folder so the folder is built before storeFile() uses it in this initializer;
    // swapping the two would read an unconstructed member.
    EmulatedRegistry registry{storeFile()};
};

// Builds a string value; the numeric field stays 0, as in every value here except DWord and QWord.
RegistryValue text(std::string data) {
    return {RegistryValueType::String, std::move(data), 0};
}

TEST_F(EmulatedRegistryTest, EveryValueTypeSurvivesTheStoreFile) {
    // Covers each value type at its edges: empty data, quotes, backslashes, line breaks and high
    // bytes, NULs inside multi-string and binary data, and all-ones numbers.
    const std::vector<RegistryValue> values = {
        text("plain"),
        text(""),
        text("quote \" backslash \\ line\r\nbreak \xE9\xFF\x80\x01"),
        {RegistryValueType::ExpandString, "%TEMP%\\x", 0},
        {RegistryValueType::MultiString, std::string("a\0b\0", 4), 0},
        {RegistryValueType::Binary, std::string("\0\x01\xFF", 3), 0},
        {RegistryValueType::Binary, "", 0},
        {RegistryValueType::DWord, {}, 0xFFFFFFFFu},
        {RegistryValueType::QWord, {}, 0xFFFFFFFFFFFFFFFFull},
    };
    for (std::size_t index = 0; index < values.size(); ++index) {
        const std::string name = "value" + std::to_string(index);
        ASSERT_EQ(
            registry.write(RegistryRoot::CurrentUser, "Software\\Test", name, values[index]).status,
            RegistryStatus::Done);
    }
    // A fresh instance knows only what reached the file, so this proves every write was stored.
    const EmulatedRegistry reopened(storeFile());
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Names and the key path are read back in other letter cases, so lookup folds case.
        const std::string name = "VALUE" + std::to_string(index);
        const RegistryOutcome outcome =
            reopened.read(RegistryRoot::CurrentUser, "software\\TEST", name);
        ASSERT_EQ(outcome.status, RegistryStatus::Done) << name;
        ASSERT_TRUE(outcome.value) << name;
        EXPECT_EQ(*outcome.value, values[index]) << name;
    }
}

TEST_F(EmulatedRegistryTest, DefaultValuesNamesAndKeysWithHighBytes) {
    ASSERT_EQ(registry.write(RegistryRoot::CurrentUser, "Caf\xE9\\\"q\"", "", text("d")).status,
              RegistryStatus::Done);
    ASSERT_EQ(
        registry.write(RegistryRoot::CurrentUser, "Caf\xE9\\\"q\"", "n\xE9", text("e")).status,
        RegistryStatus::Done);
    // 0xC9 matches 0xE9, so case folding reaches bytes above ASCII too; the empty name selects the
    // key's default value.
    EXPECT_EQ(registry.read(RegistryRoot::CurrentUser, "CAF\xC9\\\"Q\"", "").value, text("d"));
    EXPECT_EQ(registry.read(RegistryRoot::CurrentUser, "caf\xE9\\\"q\"", "N\xC9").value, text("e"));
}

TEST_F(EmulatedRegistryTest, MissingKeysAndValues) {
    EXPECT_EQ(registry.read(RegistryRoot::CurrentUser, "Software\\Absent", "x").status,
              RegistryStatus::InvalidKey);
    // A root itself always opens.
    const RegistryOutcome root = registry.read(RegistryRoot::CurrentUser, "", "x");
    EXPECT_EQ(root.status, RegistryStatus::Done);
    // Done with no value means the key exists but the value does not, unlike InvalidKey for a
    // missing key.
    EXPECT_FALSE(root.value);
    ASSERT_EQ(registry.write(RegistryRoot::CurrentUser, "A\\B\\C", "v", text("1")).status,
              RegistryStatus::Done);
    // The keys above a created key exist too, without values.
    const RegistryOutcome above = registry.read(RegistryRoot::CurrentUser, "A\\B", "v");
    EXPECT_EQ(above.status, RegistryStatus::Done);
    EXPECT_FALSE(above.value);
    // Keys written under one root are not visible from another.
    EXPECT_EQ(registry.read(RegistryRoot::LocalMachine, "A\\B\\C", "v").status,
              RegistryStatus::InvalidKey);
}

TEST_F(EmulatedRegistryTest, MalformedPathsAndKeylessRootsAreInvalidKeys) {
    struct Case {
        RegistryRoot root;
        std::string path;
    };
    // Refused paths are an empty segment between, before or after backslashes, and a 256-character
    // name. Roots that hold no keys are refused even with an empty path.
    const std::vector<Case> cases = {
        {RegistryRoot::CurrentUser, "a\\\\b"}, {RegistryRoot::CurrentUser, "\\\\a"},
        {RegistryRoot::CurrentUser, "a\\"},    {RegistryRoot::CurrentUser, std::string(256, 'k')},
        {RegistryRoot::PerformanceData, "a"},  {RegistryRoot::DynData, ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(registry.write(entry.root, entry.path, "v", text("x")).status,
                  RegistryStatus::InvalidKey);
        EXPECT_EQ(registry.read(entry.root, entry.path, "v").status, RegistryStatus::InvalidKey);
    }
    // Refusals write nothing, so the store file is never created.
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    EXPECT_EQ(registry.write(RegistryRoot::CurrentUser, "\\lead", "v", text("x")).status,
              RegistryStatus::Done);
    // One leading backslash is dropped, so the key is found without it.
    EXPECT_EQ(registry.read(RegistryRoot::CurrentUser, "lead", "v").value, text("x"));
    // 255 characters are accepted, so the limit sits just below the refused 256.
    EXPECT_EQ(
        registry.write(RegistryRoot::CurrentUser, std::string(255, 'k'), "v", text("x")).status,
        RegistryStatus::Done);
}

TEST_F(EmulatedRegistryTest, ClassesRootMergesTheUsersAndTheMachinesClasses) {
    ASSERT_EQ(registry.write(RegistryRoot::ClassesRoot, ".txt", "", text("machine")).status,
              RegistryStatus::Done);
    // With no user copy of the key, a classes-root write lands under the machine's classes.
    EXPECT_EQ(registry.read(RegistryRoot::LocalMachine, "Software\\Classes\\.txt", "").value,
              text("machine"));
    ASSERT_EQ(registry.write(RegistryRoot::CurrentUser, "Software\\Classes\\.txt", "", text("user"))
                  .status,
              RegistryStatus::Done);
    // Once the user has the key, classes-root reads take the user's value over the machine's.
    EXPECT_EQ(registry.read(RegistryRoot::ClassesRoot, ".TXT", "").value, text("user"));
    ASSERT_EQ(registry.write(RegistryRoot::ClassesRoot, ".txt", "", text("again")).status,
              RegistryStatus::Done);
    EXPECT_EQ(registry.read(RegistryRoot::CurrentUser, "Software\\Classes\\.txt", "").value,
              text("again"));
    // The machine's copy keeps its value; the second classes-root write went only to the user's
    // key.
    EXPECT_EQ(registry.read(RegistryRoot::LocalMachine, "Software\\Classes\\.txt", "").value,
              text("machine"));
}

TEST_F(EmulatedRegistryTest, CurrentConfigIsTheMachinesCurrentProfile) {
    ASSERT_EQ(registry.write(RegistryRoot::CurrentConfig, "Display", "dpi", text("96")).status,
              RegistryStatus::Done);
    // CurrentConfig resolves to this machine path, so the value is found there.
    EXPECT_EQ(registry
                  .read(RegistryRoot::LocalMachine,
                        "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Display", "dpi")
                  .value,
              text("96"));
    // The Users root does not share that mapping.
    EXPECT_EQ(registry.read(RegistryRoot::Users, "Display", "dpi").status,
              RegistryStatus::InvalidKey);
}

TEST_F(EmulatedRegistryTest, DamagedStoreFilesAreRefusedAndKept) {
    // Each entry breaks one rule of the store format: a missing or wrong header, a value before
    // any key, an unknown root, or an empty path segment. Others hold unterminated quotes, bad
    // escapes, an unknown type, an out-of-range or negative number, or a trailing token. The rest
    // have an unquoted name, a stray line, or a NUL byte, kept by giving the last literal its full
    // length of 50.
    const std::vector<std::string> damaged = {
        "",
        "not a store\n",
        "Tomelet registry store 1\nvalue \"a\" sz \"b\"\n",
        "Tomelet registry store 1\nkey \"HKEY_NOWHERE\\x\"\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\\\\\\\\x\"\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" sz \"b\\x4\"\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" sz \"b\\q\"\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" sz \"b\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" blob \"b\"\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" dword 4294967296\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" qword -1\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue \"a\" dword 1 2\n",
        "Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\nvalue a sz \"b\"\n",
        "Tomelet registry store 1\nstray line\n",
        std::string("Tomelet registry store 1\nkey \"HKEY_CURRENT_USER\"\0\n", 50),
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        writeStore(content);
        const RegistryOutcome read = registry.read(RegistryRoot::CurrentUser, "", "a");
        // Both reads and writes fail, and the message names the damage.
        EXPECT_EQ(read.status, RegistryStatus::StoreFailure);
        EXPECT_NE(read.message.find("is damaged"), std::string::npos) << read.message;
        EXPECT_EQ(registry.write(RegistryRoot::CurrentUser, "k", "a", text("x")).status,
                  RegistryStatus::StoreFailure);
        // The file is left byte for byte as it was, so a refused write loses nothing.
        EXPECT_EQ(readFile(storeFile()), content);
    }
}

// The folder the store belongs in is a file, so nothing can be written there (even as root).
TEST_F(EmulatedRegistryTest, AnUnwritableStoreIsAFailure) {
    // A plain file named config blocks creating the store's folder.
    std::ofstream(folder / "config") << "in the way";
    const RegistryOutcome outcome = registry.write(RegistryRoot::CurrentUser, "k", "a", text("x"));
    EXPECT_EQ(outcome.status, RegistryStatus::StoreFailure);
    EXPECT_NE(outcome.message.find("cannot be written"), std::string::npos) << outcome.message;
    // InvalidKey shows the failed write left no key behind in memory either.
    EXPECT_EQ(registry.read(RegistryRoot::CurrentUser, "k", "a").status,
              RegistryStatus::InvalidKey);
}

} // namespace
} // namespace tomelet::testing
