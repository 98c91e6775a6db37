#include "BuildFolders.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kScriptFolder = fs::path(TOMELET_SOURCE_DIR) / "tests" / "scripts";
const fs::path kRunner = fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-script";

bool updatingExpectedOutput() {
    const char* value = std::getenv("TOMELET_UPDATE_SCRIPT_OUTPUT");
    return value && std::string_view(value) == "1";
}

// Every .script file under the folder, by its path relative to it, in a fixed order; the files
// a script needs (NAME.files/) are not tests of their own.
std::vector<std::string> discoverScripts() {
    std::vector<std::string> scripts;
    for (auto entry = fs::recursive_directory_iterator(kScriptFolder);
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->is_directory() && entry->path().extension() == ".files")
            entry.disable_recursion_pending();
        else if (entry->is_regular_file() && entry->path().extension() == ".script")
            scripts.push_back(entry->path().lexically_relative(kScriptFolder).generic_string());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// "engine/if-blocks.script" -> "engine_if_blocks": a failure names its script.
std::string testName(std::string_view script) {
    script.remove_suffix(std::string_view(".script").size());
    std::string name;
    for (const char character : script)
        name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
    return name;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// What a person sees on the terminal when running the script by hand in a folder of its own,
// in the pages of `publication` when there is one: the alerts and error reports as they came,
// then the exit code when it is not 0. The locale and the configuration and data folders are
// fixed, so that the output is the same anywhere.
std::string runScript(const fs::path& script, const std::optional<fs::path>& publication,
                      const fs::path& folder) {
    const std::string pages =
        publication ? "--publication " + quoted(publication->filename()) + " " : std::string();
    // Qt warns about a runtime folder that is missing or open to others.
    const fs::path runtime = folder / ".runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string command =
        "cd " + quoted(folder) + " && LC_ALL=C XDG_CONFIG_HOME=" + quoted(folder / ".config") +
        " XDG_DATA_HOME=" + quoted(folder / ".data") + " XDG_RUNTIME_DIR=" + quoted(runtime) +
        " timeout -k 5 60 " + quoted(kRunner) + " " + pages + quoted(script.filename()) + " 2>&1";
    ShellCommandOutcome outcome = runShellCommand(command);
    if (outcome.exitCode != 0)
        outcome.output += "exit code " + std::to_string(outcome.exitCode) + "\n";
    return outcome.output;
}

class ScriptOutputTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptOutputTest, GivesTheExpectedOutput) {
    ASSERT_TRUE(fs::exists(kRunner)) << "this build has no script runner: " << kRunner;
    const fs::path script = kScriptFolder / GetParam();
    fs::path expectedFile = script;
    expectedFile.replace_extension(".out");
    fs::path fixtures = script;
    fixtures.replace_extension(".files");
    fs::path publicationText = script;
    publicationText.replace_extension(".publication");
    const std::optional<fs::path> publication =
        fs::exists(publicationText) ? std::optional(publicationText) : std::nullopt;

    // The script runs in a copy of itself and its files, so that what it writes never lands
    // in the source tree.
    const TemporaryFolder folder;
    if (fs::is_directory(fixtures)) fs::copy(fixtures, folder.path(), fs::copy_options::recursive);
    fs::copy_file(script, folder / script.filename().string());
    if (publication) fs::copy_file(*publication, folder / publication->filename().string());
    const std::string output = runScript(script, publication, folder.path());

    if (updatingExpectedOutput()) {
        writeFile(expectedFile, output);
        return;
    }
    ASSERT_TRUE(fs::exists(expectedFile))
        << expectedFile << " is missing; TOMELET_UPDATE_SCRIPT_OUTPUT=1 writes it from this run";
    // The diff shows the expected lines as "-" and the printed ones as "+".
    const std::string expected = readFile(expectedFile);
    EXPECT_EQ(expected, output) << GetParam() << " printed other lines than " << expectedFile;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptOutputTest, ::testing::ValuesIn(discoverScripts()),
                         [](const auto& info) { return testName(info.param); });

} // namespace
} // namespace tomelet::testing
