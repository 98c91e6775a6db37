/*
 * Checks that a module which fails to load yields a null entry and a reason that names the module
 * and then adds the loader's own text, and that asking again gives the same reason.
 */
#include "platform/ProgramModuleEntry.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(ProgramModuleEntryTest, AModuleThatCannotBeLoadedSaysWhichAndIsNotTriedAgain) {
    std::string first;
    EXPECT_EQ(programModuleEntry("libtomelet-nowhere.so", "createNothing", first), nullptr);
    EXPECT_EQ(first.rfind("the module libtomelet-nowhere.so cannot be loaded: ", 0), 0u) << first;
    EXPECT_GT(first.size(),
              std::string("the module libtomelet-nowhere.so cannot be loaded: ").size());
    std::string second;
    EXPECT_EQ(programModuleEntry("libtomelet-nowhere.so", "createNothing", second), nullptr);
    EXPECT_EQ(second, first);
}

} // namespace
} // namespace tomelet
