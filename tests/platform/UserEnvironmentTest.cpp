// Programs a standalone publication starts get the user's own environment back: what the
// launcher set for the carried player goes, what the user had returns.

#include "platform/UserEnvironment.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

using Environment = std::vector<std::string>;

TEST(UserEnvironmentTest, TheRecordGivesBackTheUsersValues) {
    const struct {
        const char* name;
        Environment environment;
        Environment expected;
    } cases[] = {
        {"no record: unchanged",
         {"HOME=/home/a", "LD_LIBRARY_PATH=/cache/lib"},
         {"HOME=/home/a", "LD_LIBRARY_PATH=/cache/lib"}},
        {"set by the launcher only: removed",
         {"HOME=/home/a", "LD_LIBRARY_PATH=/cache/lib", "QT_PLUGIN_PATH=/cache/plugins",
          "TOMELET_USER_ENVIRONMENT=LD_LIBRARY_PATH\nQT_PLUGIN_PATH"},
         {"HOME=/home/a"}},
        {"the user's value returns, with '=' and empty values kept",
         {"LD_LIBRARY_PATH=/cache/lib:/opt/lib", "FONTCONFIG_FILE=/cache/fonts.conf",
          "PATH=/usr/bin",
          "TOMELET_USER_ENVIRONMENT=LD_LIBRARY_PATH=/opt/lib\nFONTCONFIG_FILE=\n"
          "QT_PLUGIN_PATH=a=b"},
         {"PATH=/usr/bin", "FONTCONFIG_FILE=", "LD_LIBRARY_PATH=/opt/lib", "QT_PLUGIN_PATH=a=b"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(userEnvironment(testCase.environment), testCase.expected);
    }
}

TEST(UserEnvironmentTest, RecordsWhatIsSetAndWhatIsNot) {
    const ScopedEnvironment set{"TOMELET_TEST_SET", "a=b"};
    const ScopedEnvironment unset{"TOMELET_TEST_UNSET", std::nullopt};
    const std::string record = recordUserEnvironment({"TOMELET_TEST_SET", "TOMELET_TEST_UNSET"});
    EXPECT_EQ(record, "TOMELET_TEST_SET=a=b\nTOMELET_TEST_UNSET");
    EXPECT_EQ(userEnvironment({"TOMELET_TEST_SET=x", "TOMELET_TEST_UNSET=y", "KEPT=1",
                               "TOMELET_USER_ENVIRONMENT=" + record}),
              (Environment{"KEPT=1", "TOMELET_TEST_SET=a=b"}));
}

} // namespace
} // namespace tomelet
