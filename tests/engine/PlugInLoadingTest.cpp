// Finding and loading plug-in libraries, the failures shown for each code, and the messages
// plug-ins hear.

#include "BuildFolders.h"
#include "tests/engine/PlugInFixture.h"

#include <fstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using PlugInLoadingTest = testing::PlugInFixture;
using testing::testPlugIn;

std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(PlugInLoadingTest, EachFailureShowsItsCodesMessageAndLoadingGoesOn) {
    start();
    const fs::path text = root_ / "readme.so";
    std::ofstream(text) << "not a library";
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    struct Case {
        std::string path;
        PlugInLoadCode code;
        const char* message;
    };
    const Case cases[] = {
        {(root_ / "absent.so").string(), PlugInLoadCode::FileMissing, "This file does not exist!"},
        {testPlugIn("NotAPlugIn"), PlugInLoadCode::NotAPlugIn, "This is not a Tomelet Plug-In!"},
        // The same file through another spelling of its path.
        {(testing::testPlugInFolder / "." / "Probe.so").string(), PlugInLoadCode::AlreadyInstalled,
         "This Plug-In is already installed! Shut down and restart Tomelet to reload."},
        {testPlugIn("ProbeTwin"), PlugInLoadCode::NameConflict,
         "This Plug-In's name conflicts with a previously installed Plug-In.|Please contact the "
         "Plug-In vendor."},
        {text.string(), PlugInLoadCode::CannotLoad, "Unable to load this Plug-In!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host.messages.clear();
        EXPECT_EQ(plugIns->LoadPlugIn(c.path, c.path), c.code);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.path + "\r" + c.message});
    }
    // The system's reason comes first for a library it cannot load.
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_NE(host.failures[0].find("readme.so"), std::string::npos) << host.failures[0];
    EXPECT_EQ(registry.groups().size(), 2u);
    EXPECT_EQ(run("ProbeSwap \"[a]\" \"[b]\""), "");
}

TEST_F(PlugInLoadingTest, MessagesReachEveryPlugInInOrder) {
    start();
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    ASSERT_EQ(load("Throwing"), PlugInLoadCode::Loaded);
    variables.SetVariable("OnProbeClosing", "SetVar \"[ClosingHeard]\" \"yes\"");
    for (const auto& [code, value] : {std::pair{9, 0}, {1, 0}, {6, 3}, {5, 0}, {2, 0}})
        plugIns->BroadcastMessage(code, value);
    run("ProbeMessages \"[Heard]\"");
    EXPECT_EQ(value("Heard"), "9:0 1:0 6:3 5:0 2:0");
    // The script it ran while hearing of the close ran to its end.
    EXPECT_EQ(value("ClosingHeard"), "yes");
}

TEST_F(PlugInLoadingTest, AWindowsLibraryIsReplacedByTheLinuxBuildOfTheSameName) {
    const std::string probe = bytesOf(testPlugIn("Probe"));
    struct Case {
        const char* label;
        std::vector<testing::FixtureEntry> entries;
        bool buildBesidePackage;
        bool loads;
    };
    const Case cases[] = {
        {"an entry of any type",
         {testing::stored("C:\\Dev\\Tools.DLL", "MZ windows", EntryType::Plugin),
          testing::compressed("C:\\Dev\\linux\\tools.so", probe)},
         false,
         true},
        {"beside the package",
         {testing::stored("C:\\Dev\\Tools.dll", "MZ windows", EntryType::PluginAlternative)},
         true,
         true},
        {"nowhere",
         {testing::stored("C:\\Dev\\Tools.dll", "MZ windows", EntryType::Plugin)},
         false,
         false},
        {"both builds as plug-in entries, Windows first",
         {testing::stored("C:\\Dev\\Tools.dll", "MZ windows", EntryType::Plugin),
          testing::compressed("C:\\Dev\\Tools.so", probe, EntryType::Plugin)},
         false,
         true},
        {"both builds as plug-in entries, Linux first",
         {testing::compressed("C:\\Dev\\Tools.so", probe, EntryType::Plugin),
          testing::stored("C:\\Dev\\Tools.dll", "MZ windows", EntryType::Plugin)},
         false,
         true},
        {"an ELF entry as it is",
         {testing::compressed("C:\\Dev\\Probe.so", probe, EntryType::Plugin)},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start(c.entries);
        if (c.buildBesidePackage) std::ofstream(packageFolder_ / "TOOLS.so") << probe;
        host.messages.clear();
        host.failures.clear();
        package_.installer().LoadPlugins(*plugIns);
        EXPECT_EQ(registry.FindGroupByName("Probe") != nullptr, c.loads);
        if (!c.loads) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_TRUE(host.messages[0].ends_with(".dll\rUnable to load this Plug-In!"))
                << host.messages[0];
            EXPECT_EQ(host.failures,
                      std::vector<std::string>{
                          "Tools.dll is a Windows library, which cannot run on this system, and "
                          "no Linux build Tools.so was found among the publication's files or "
                          "beside it."});
        } else {
            EXPECT_EQ(host.messages, std::vector<std::string>());
            // A chained publication carrying the same entry does not load it again.
            package_.installer().LoadPlugins(*plugIns);
            EXPECT_EQ(host.messages, std::vector<std::string>());
        }
        plugIns.reset();
        package_.ClosePackage(true);
        fs::remove(packageFolder_ / "TOOLS.so");
    }
}

TEST_F(PlugInLoadingTest, TheExamplePlugInBuildsWithTheHeaderAndACCompilerAlone) {
    start();
    const fs::path built = root_ / "example.so";
    const std::string command = std::string(TOMELET_C_COMPILER) +
                                " -std=c99 -Wall -Wextra -Werror -pedantic -shared -fPIC -I'" +
                                TOMELET_SOURCE_DIR + "/sdk/include' '" + TOMELET_SOURCE_DIR +
                                "/sdk/example/Example.c' -o '" + built.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_EQ(plugIns->LoadPlugIn(built.string(), built.string()), PlugInLoadCode::Loaded);
    variables.SetVariable("Name", "Ada");
    EXPECT_EQ(run("Greet \"[Name]\" \"[Greeting]\"\nCountWords \"one two  three\" \"[Words]\""),
              "");
    EXPECT_EQ(value("Greeting"), "Hello, Ada!");
    EXPECT_EQ(value("Words"), "3");
    const std::vector<PlugIns::Effect> effects = plugIns->effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].name, "Example Fade");
    EXPECT_EQ(effects[0].plugIn, "Example");
}

} // namespace
} // namespace tomelet
