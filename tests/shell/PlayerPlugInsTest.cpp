// What plug-ins learn of the publication window: its pages, objects and events.

#include "BuildFolders.h"
#include "pages/PlayTransition.h"
#include "tests/pages/RecordingEffectTarget.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QPainter>
#include <tomelet/plugin.h>

namespace tomelet::testing {
namespace {

constexpr std::string_view Publication = "TITLE=Plug-ins\nSCREENWIDTH=400\nSCREENHEIGHT=300\n"
                                         "NEWPAGE=One\n"
                                         "OBJECTTYPE=5\nNAME=Box\nX=20\nY=10\nW=20\nH=20\n"
                                         "NEWPAGE=Two\n";

using PlayerPlugInsTest = ScriptedWindowFixture;

TEST_F(PlayerPlugInsTest, PlugInsAreAnsweredFromThePagesAndObjectsAndHearOfPageChanges) {
    createScriptedWindow(Publication);
    showAndStart();
    const std::string probe = std::string(TOMELET_BINARY_DIR) + "/test-plugins/Probe.so";
    ASSERT_EQ(scripting_->plugIns().plugIns().LoadPlugIn(probe, probe), PlugInLoadCode::Loaded);

    run("GetObjectHandle \"Box\" \"[Handle]\"\n"
        "ProbeAsk \"7\" \"box\" \"[Object]\"\n"
        "ProbeAsk \"3\" \"\" \"[Titles]\"\n"
        "ProbeAsk \"11\" \"two\" \"[Image]\"\n"
        "GotoPage \"Two\"\n"
        "ProbeMessages \"[Heard]\"");

    EXPECT_NE(variable("Handle"), "0");
    EXPECT_EQ(variable("Object"), variable("Handle"));
    EXPECT_EQ(variable("Titles"), "One\r\nTwo");
    const auto* image = reinterpret_cast<const TomeletImage*>(std::stoll(variable("Image")));
    EXPECT_EQ(image->width, 400);
    EXPECT_EQ(image->height, 300);
    EXPECT_GE(image->stride, 400 * 4);
    EXPECT_NE(image->pixels, nullptr);
    EXPECT_NE(variable("Heard").find("6:2"), std::string::npos) << variable("Heard");

    window_->showMinimized();
    QCoreApplication::processEvents();
    window_->showNormal();
    QCoreApplication::processEvents();
    window_->move(window_->pos() + QPoint(7, 5));
    QCoreApplication::processEvents();
    run("ProbeMessages \"[Heard]\"");
    const std::string heard = variable("Heard");
    const std::size_t minimized = heard.find("7:0");
    EXPECT_NE(minimized, std::string::npos) << heard;
    EXPECT_NE(heard.find("8:0", minimized), std::string::npos) << heard;
    EXPECT_NE(heard.find("5:0", minimized), std::string::npos) << heard;
}

TEST_F(PlayerPlugInsTest, APageTransitionPlaysAPlugInsEffectByItsName) {
    createScriptedWindow(Publication);
    const std::string probe = std::string(TOMELET_BINARY_DIR) + "/test-plugins/Probe.so";
    ASSERT_EQ(scripting_->plugIns().plugIns().LoadPlugIn(probe, probe), PlugInLoadCode::Loaded);
    QImage oldPage(40, 30, QImage::Format_ARGB32_Premultiplied);
    oldPage.fill(Qt::red);
    QImage arriving(20, 10, QImage::Format_ARGB32_Premultiplied);
    arriving.fill(Qt::blue);
    RecordingEffectTarget target(oldPage);

    PlayTransition({"probewipe", "slowly", -1, QRect(10, 4, 20, 10), arriving, {}}, target);

    EXPECT_EQ(target.presented, (std::vector<QRect>{QRect(10, 4, 20, 5), QRect(10, 9, 20, 5)}));
    QImage expected = oldPage.copy();
    expected.fill(Qt::red);
    QPainter(&expected).fillRect(QRect(10, 4, 20, 10), Qt::blue);
    EXPECT_EQ(target.surface(), expected);
    run("ProbeLastEffect \"[Effect]\"");
    EXPECT_EQ(variable("Effect"), "7 old 40x30 new 40x30 target 40x30 10,4,30,14 step -1 slowly");
}

} // namespace
} // namespace tomelet::testing
