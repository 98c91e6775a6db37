#include "platform/qt/QtSystemInfo.h"

#include "engine/SystemVariables.h"
#include "engine/VariableStore.h"
#include "tests/support/QtTestApplication.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// The variables as the player binds them: the measured screen.
class QtSystemInfoTest : public ::testing::Test {
protected:
    QtSystemInfoTest() {
        testing::qtApplication();
        systemInfo_.emplace(measurePrimaryScreen());
        SystemVariableProviders providers;
        providers.systemInfo = &*systemInfo_;
        systemVariables_.bind(providers);
        systemVariables_.attachTo(variables_);
    }
    ~QtSystemInfoTest() override { variables_.setSystemVariables(nullptr); }

    std::optional<LinuxSystemInfo> systemInfo_;
    VariableStore variables_;
    SystemVariables systemVariables_;
};

TEST_F(QtSystemInfoTest, ScreenVariablesAreThePrimaryScreens) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(screen->size().width(), 0);
    EXPECT_EQ(variables_.LookupVariable("ScreenWidth"), std::to_string(screen->size().width()));
    EXPECT_EQ(variables_.LookupVariable("ScreenHeight"), std::to_string(screen->size().height()));
    EXPECT_EQ(variables_.LookupVariable("ScreenBits"), std::to_string(screen->depth()));
    EXPECT_EQ(variables_.LookupVariable("ScreenColors"),
              std::to_string(coloursOfDepth(screen->depth())));
    // The rest comes from the system as the runner sees it.
    EXPECT_EQ(variables_.LookupVariable("WindowsPlatform"), "2");
}

} // namespace
} // namespace tomelet
