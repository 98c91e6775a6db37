#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"
#include "tests/tools/ScriptRunnerFixture.h"

#include <pwd.h>
#include <regex>
#include <unistd.h>

namespace tomelet::testing {
namespace {

// The runner reads the locale when it is made, so the environment comes first.
struct SystemEnvironment {
    TemporaryFolder data;
    TemporaryFolder config;
    ScopedEnvironment language{"LC_ALL", "de_CH.UTF-8"};
    ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path().string()};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().string()};
    ScopedEnvironment driveC{"TOMELET_DRIVE_C", std::nullopt};
};

class ScriptRunnerSystemInfoTest : protected SystemEnvironment, public ScriptRunnerTest {};

TEST_F(ScriptRunnerSystemInfoTest, SystemVariablesGiveThisMachinesValues) {
    run(scriptLines(
        {R"(SetVar "[user]" "[UserName]")", R"(SetVar "[version]" "[WindowsVer]")",
         R"(SetVar "[versionName]" "[WindowsVerName]")",
         R"(SetVar "[language]" "[SystemLanguage]")",
         R"(SetVar "[abbreviation]" "[SystemLanguageExt]")",
         R"(SetVar "[platform]" "[WindowsPlatform]")", R"(SetVar "[windows]" "[WindowsDir]")",
         R"(SetVar "[system]" "[SystemDir]")", R"(SetVar "[documents]" "[MyDocuments]")",
         R"(SetVar "[programs]" "[ProgramFiles]")", R"(SetVar "[width]" "[ScreenWidth]")",
         R"(SetVar "[colours]" "[ScreenColors]")"}));

    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(variable("user"), entry->pw_name);
    EXPECT_TRUE(std::regex_match(variable("version"), std::regex("[0-9]+\\.[0-9]+")))
        << variable("version");
    EXPECT_NE(variable("versionName"), "");
    EXPECT_EQ(variable("language"), "German");
    EXPECT_EQ(variable("abbreviation"), "DES");
    EXPECT_EQ(variable("platform"), "2");
    const std::string driveFolder = data.folder() + "tomelet/drives/c/";
    EXPECT_EQ(variable("windows"), driveFolder + "Windows/");
    EXPECT_EQ(variable("system"), driveFolder + "Windows/System32/");
    EXPECT_TRUE(std::filesystem::is_directory(driveFolder + "Windows/System32"));
    // Neither folder exists here: the values for a system that cannot tell.
    EXPECT_EQ(variable("documents"), "C:\\My Documents\\");
    EXPECT_EQ(variable("programs"), "C:\\Program Files\\");
    // No window system, no screen.
    EXPECT_EQ(variable("width"), "0");
    EXPECT_EQ(variable("colours"), "0");
}

TEST_F(ScriptRunnerSystemInfoTest, LocaleWithoutALanguage) {
    const ScopedEnvironment plain("LC_ALL", "C");
    ScriptRunner plainRunner(errors);
    std::string error;
    ASSERT_TRUE(plainRunner.load(scriptLines({R"(SetVar "[language]" "=[SystemLanguage]=")",
                                              R"(SetVar "[abbreviation]" "[SystemLanguageExt]")"}),
                                 error));
    plainRunner.run();
    EXPECT_EQ(plainRunner.variables().LookupVariable("language"), "==");
    EXPECT_EQ(plainRunner.variables().LookupVariable("abbreviation"), "<unknown>");
}

TEST_F(ScriptRunnerSystemInfoTest, WritingTheClipboardFailsWithoutAWindowSystem) {
    run(scriptLines({"SetVar \"[Clipboard]\" \"caf\xE9\"", R"(SetVar "[error]" "[LastError]")",
                     R"(SetVar "[pasted]" "=[Clipboard]=")"}));
    EXPECT_EQ(variable("error"),
              "The clipboard cannot be written: this player runs without a window system, "
              "so there is none.");
    EXPECT_EQ(variable("pasted"), "==");
}

} // namespace
} // namespace tomelet::testing
