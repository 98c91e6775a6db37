/*
 * Provides FileCommandTest, the fixture for the file-command tests. It dispatches commands as
 * script lines would, through a registry bound with the core commands, against a VariableStore
 * whose only system variable is [PubDir], pointing at a temporary folder. openPackage writes a
 * package file into that folder and opens it, and run passes the package to the command only while
 * it is open. Helpers read and write files by names relative to the folder and read variables back
 * by bare name.
 */
#pragma once

#include "commands/CoreCommands.h"
#include "engine/CommandRegistry.h"
#include "engine/SystemVariableSource.h"
#include "engine/VariableStore.h"
#include "package/Package.h"
#include "package/PackageWriter.h"
#include "platform/CodePage.h"
#include "tests/package/PackageAssertions.h"
#include "tests/support/PreparedCommand.h"
#include "tests/support/RecordingScriptRun.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tomelet::testing {

// [PubDir] is the only system variable the file commands read.
class PublicationFolderVariable : public SystemVariableSource {
public:
    // Only PubDir, in any letter case, is visible, and only for reading; every other name is
    // reported as not handled here.
    Access access(std::string_view name) const override {
        return equalsIgnoreCase(name, "PubDir") ? Access::ReadOnly : Access::None;
    }
    // The name and expansion time are ignored, since access lets only PubDir through.
    std::string read(std::string_view, ExpansionTime) const override { return folder; }
    // Writes are dropped because the variable is read-only.
    void write(std::string_view, std::string_view) override {}

    std::string folder;
};

// Runs file commands as script lines do (arguments prepared by their kinds, then dispatched),
// with a temporary folder as the publication folder and, when a test opens one, a package.
class FileCommandTest : public ::testing::Test {
protected:
    FileCommandTest() {
        // The publication folder is the test's temporary folder, so relative names in commands
        // resolve inside it.
        publicationFolder.folder = folder.folder();
        variables.setSystemVariables(&publicationFolder);
        bindCoreCommands(registry);
    }

    void run(std::string_view command, std::initializer_list<std::string> values) {
        const Package* openPackage = package.reader().isOpen() ? &package : nullptr;
        // A fatal assertion here returns only from run, and the test then goes on with its later
        // checks.
        ASSERT_TRUE(
            runPreparedCommand(registry, command, values, variables, scriptRun, openPackage))
            << command;
        // Any report the script run recorded counts as a failure of the command.
        ASSERT_TRUE(scriptRun.reports.empty()) << scriptRun.reports.front().text;
    }

    // A package beside the publication folder holding these entries (name, bytes, compressed).
    void openPackage(const std::vector<std::tuple<std::string, std::string, bool>>& entries,
                     const PackageDirectory& directory = {}) {
        // The package file lies in the same temporary folder as the files the tests write.
        const std::filesystem::path file = folder / "publication.pkg";
        {
            // The block ends the writer's lifetime after finish, before OpenPackage opens the
            // file.
            PackageWriter writer(file);
            for (const auto& [name, bytes, compressed] : entries) {
                MemoryInputStream data(bytes);
                writer.addEntry({name, EntryType::OrdinaryFile, compressed}, data);
            }
            // The directory argument carries settings such as the test-run mode into the package.
            writer.finish(directory);
        }
        ASSERT_TRUE(testing::succeeded(package.OpenPackage(file)));
    }

    std::filesystem::path path(const std::string& name) const { return folder / name; }
    void write(const std::string& name, std::string_view bytes) const {
        writeFile(path(name), bytes);
    }
    std::string read(const std::string& name) const { return readFile(path(name)); }
    // Names are given without brackets, for example value("e") for "[e]".
    std::string value(std::string_view name) const { return variables.LookupVariable(name); }
    std::string lastError() const { return value("LastError"); }

    // Members are destroyed in reverse order, so the package closes before the temporary folder
    // holding its file is removed.
    TemporaryFolder folder;
    PublicationFolderVariable publicationFolder;
    VariableStore variables;
    CommandRegistry registry;
    RecordingScriptRun scriptRun;
    Package package;
};

} // namespace tomelet::testing
