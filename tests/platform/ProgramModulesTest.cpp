#include "platform/ProgramModules.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <map>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

struct ModulePlaces {
    bool beside;
    bool built;
    bool installed;
    const char* chosen; // "beside", "built" or "installed"
};

class ProgramModulesTest : public ::testing::TestWithParam<ModulePlaces> {};

TEST_P(ProgramModulesTest, BesideTheProgramThenTheBuildThenTheInstalledFolder) {
    testing::TemporaryFolder temporary;
    const std::map<std::string, fs::path> folders = {{"beside", temporary / "beside"},
                                                     {"built", temporary / "built"},
                                                     {"installed", temporary / "installed"}};
    const std::map<std::string, bool> present = {{"beside", GetParam().beside},
                                                 {"built", GetParam().built},
                                                 {"installed", GetParam().installed}};
    for (const auto& [place, folder] : folders)
        if (present.at(place)) testing::writeFile(folder / "libtomelet-media.so", place);

    const std::string buildPath = (folders.at("built") / "libtomelet-media.so").string();
    EXPECT_EQ(chooseProgramModule(folders.at("beside"), "libtomelet-media.so", buildPath,
                                  folders.at("installed")),
              (folders.at(GetParam().chosen) / "libtomelet-media.so").string());
}

INSTANTIATE_TEST_SUITE_P(Places, ProgramModulesTest,
                         ::testing::Values(ModulePlaces{true, true, true, "beside"},
                                           ModulePlaces{false, true, true, "built"},
                                           ModulePlaces{false, false, true, "installed"},
                                           // Nothing found: loading the build's path fails
                                           // with the loader's own reason.
                                           ModulePlaces{false, false, false, "built"}));

} // namespace
} // namespace tomelet
