#include "platform/qt/QtClipboard.h"

#include "engine/SystemVariables.h"
#include "engine/VariableStore.h"
#include "tests/support/QtTestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// The [Clipboard] variable as the player binds it: the system clipboard.
class QtClipboardTest : public ::testing::Test {
protected:
    QtClipboardTest() {
        testing::qtApplication();
        SystemVariableProviders providers;
        providers.clipboard = &clipboard_;
        systemVariables_.bind(providers);
        systemVariables_.attachTo(variables_);
    }
    ~QtClipboardTest() override { variables_.setSystemVariables(nullptr); }

    QtClipboard clipboard_;
    VariableStore variables_;
    SystemVariables systemVariables_;
};

TEST_F(QtClipboardTest, TextRoundTripsThroughTheCodePage) {
    variables_.SetVariable("[Clipboard]", "caf\xE9 \x80");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00E9 \u20AC"));
    EXPECT_EQ(variables_.LookupVariable("Clipboard"), "caf\xE9 \x80");
    EXPECT_EQ(variables_.LookupVariable("LastError"), "");

    QGuiApplication::clipboard()->setText(QString::fromUtf8("na\u00EFve \u4E2D"));
    EXPECT_EQ(variables_.LookupVariable("Clipboard"), "na\xEFve ?");

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(variables_.LookupVariable("Clipboard"), "");
}

} // namespace
} // namespace tomelet
