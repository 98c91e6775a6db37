/*
 * Tests the SystemInfo command and the pointer commands SetMousePos, GetMousePos and ClickMouse.
 * SystemInfo resolves names in percent signs from the process environment, which ScopedEnvironment
 * sets or removes for each test; any other name is treated as a variable reference. With no
 * pointer device bound, the pointer commands report that they are not available. useFakePointer
 * rebinds those three command ids to the same command functions, now driven by a FakePointer and a
 * recorder of pauses, so the tests can check every move, click and wait.
 */
#include "commands/SystemCommands.h"

#include "platform/PointerDevice.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace tomelet::testing {
namespace {

// Moving updates the position, so the next step of a movement starts from the new point. Every
// move is recorded in order, and clicks are counted.
class FakePointer : public PointerDevice {
public:
    PagePoint position() const override { return at; }
    void moveTo(PagePoint point) override {
        at = point;
        moves.push_back(point);
    }
    void clickLeftButton() override { ++clicks; }

    PagePoint at;
    std::vector<PagePoint> moves;
    int clicks = 0;
};

class SystemCommandsTest : public CommandTest {
protected:
    void useFakePointer() {
        // The pause callback records each pause's milliseconds instead of sleeping, which keeps
        // the tests fast and lets them check the timing.
        registry.bind(CommandId::SetMousePos, [this](CommandCall& call) {
            setMousePosCommand(call, &pointer, [this](std::chrono::milliseconds pause) {
                pauses.push_back(pause.count());
            });
        });
        registry.bind(CommandId::GetMousePos,
                      [this](CommandCall& call) { getMousePosCommand(call, &pointer); });
        registry.bind(CommandId::ClickMouse,
                      [this](CommandCall& call) { clickMouseCommand(call, &pointer); });
    }

    FakePointer pointer;
    std::vector<long long> pauses;
};

TEST_F(SystemCommandsTest, EnvironmentVariablesBetweenPercentSigns) {
    ScopedEnvironment temp("TOMELET_TEST_VALUE", "/tmp/x\xC3\xA9");
    ScopedEnvironment absent("TOMELET_TEST_ABSENT", std::nullopt);
    run("SystemInfo", {"%TOMELET_TEST_VALUE%", "[t]"});
    // The environment holds a two-byte sequence; the variable receives it as the single byte the
    // expectation shows.
    EXPECT_EQ(value("t"), "/tmp/x\xE9");
    // A name with one percent sign inside it still resolves to the same environment variable.
    run("SystemInfo", {"TOMELET_TEST_%VALUE", "[t]"});
    EXPECT_EQ(value("t"), "/tmp/x\xE9");
    run("SystemInfo", {"%TOMELET_TEST_ABSENT%", "[t]"});
    // The absent variable yields empty text. An empty assignment deletes an untyped variable, so
    // the earlier value of t is gone.
    EXPECT_FALSE(exists("t"));
}

TEST_F(SystemCommandsTest, EnvironmentNamesIgnoreCaseAndWindowsFoldersHaveStandIns) {
    ScopedEnvironment mixed("Tomelet_Test_Mixed", "m");
    ScopedEnvironment temp("TEMP", std::nullopt);
    // The user's private folder inside the shared one.
    const testing::TemporaryFolder shared;
    // With TEMP unset and TMPDIR pointing to a fresh folder, %Temp% resolves to a per-user folder
    // named with the effective user id inside it. With USERPROFILE unset, HOME is used.
    ScopedEnvironment temporaryFolder("TMPDIR", shared.folder());
    ScopedEnvironment profile("USERPROFILE", std::nullopt);
    ScopedEnvironment home("HOME", "/home/someone");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%TOMELET_TEST_MIXED%", "m"},
        {"%Temp%", shared.folder() + "tomelet-" + std::to_string(::geteuid())},
        {"%USERPROFILE%", "/home/someone"},
    };
    for (const auto& [name, expected] : cases) {
        run("SystemInfo", {name, "[t]"});
        EXPECT_EQ(value("t"), expected) << name;
    }
}

TEST_F(SystemCommandsTest, OtherNamesAreVariableReferences) {
    variables.SetVariable("Folder", "C:\\data\\");
    run("SystemInfo", {"Folder", "[w]"});
    EXPECT_EQ(value("w"), "C:\\data\\");
    // The name is built from character codes into [Folder] and then resolved. A bare "#65" is
    // itself a code reference and gives "A".
    run("SystemInfo", {"[#91]Folder[#93]", "[w2]"});
    EXPECT_EQ(value("w2"), "C:\\data\\");
    run("SystemInfo", {"#65", "[c]"});
    EXPECT_EQ(value("c"), "A");
}

TEST_F(SystemCommandsTest, PointerCommandsWithoutAWindowAreNotAvailable) {
    for (const char* command : {"SetMousePos", "GetMousePos", "ClickMouse"}) {
        SCOPED_TRACE(command);
        // Reports are cleared on each pass, so exactly one report per command is expected, and it
        // must name that command.
        scriptRun.reports.clear();
        if (std::string(command) == "SetMousePos") run(command, {"1", "2"});
        if (std::string(command) == "GetMousePos") run(command, {"[x]", "[y]"});
        if (std::string(command) == "ClickMouse") run(command, {});
        ASSERT_EQ(scriptRun.reports.size(), 1u);
        EXPECT_EQ(scriptRun.reports[0].code, CommandNotAvailableCode);
        EXPECT_NE(scriptRun.reports[0].text.find(command), std::string::npos);
    }
    // GetMousePos fails before assigning anything, so x is never created.
    EXPECT_FALSE(exists("x"));
}

TEST_F(SystemCommandsTest, SetMousePosMovesInStepsThatNeverPassTheTarget) {
    useFakePointer();
    pointer.at = {0, 0};
    run("SetMousePos", {"20", "-5"});
    // max(20, 5) / 8 = 2 steps of (10, -2.5).
    const std::vector<PagePoint> expected = {{10, -3}, {20, -5}};
    EXPECT_EQ(pointer.moves, expected);
    EXPECT_EQ(pauses, (std::vector<long long>{15, 15}));
}

TEST_F(SystemCommandsTest, SetMousePosStepsEndOnTheTarget) {
    useFakePointer();
    struct Case {
        PagePoint start;
        PagePoint target;
        std::size_t moves;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {7, 7}, 1},      {{5, 5}, {5, 5}, 1},      {{100, 0}, {0, 3}, 12},
        {{0, 0}, {-17, 100}, 12}, {{3, 3}, {1003, 3}, 125},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.target.x) + "," + std::to_string(entry.target.y));
        pointer.at = entry.start;
        pointer.moves.clear();
        run("SetMousePos", {std::to_string(entry.target.x), std::to_string(entry.target.y)});
        EXPECT_EQ(pointer.at, entry.target);
        EXPECT_EQ(pointer.moves.size(), entry.moves);
        for (const PagePoint& point : pointer.moves) {
            // No intermediate point may go past the target on either axis, measured from the
            // start.
            EXPECT_LE(std::abs(point.x - entry.start.x), std::abs(entry.target.x - entry.start.x));
            EXPECT_LE(std::abs(point.y - entry.start.y), std::abs(entry.target.y - entry.start.y));
        }
    }
}

TEST_F(SystemCommandsTest, GetMousePosAndClickMouseUseTheDevice) {
    useFakePointer();
    pointer.at = {-4, 12};
    run("GetMousePos", {"[x]", "[y]"});
    // The position is passed through unchanged, negative x included, and the click causes no
    // report.
    EXPECT_EQ(value("x"), "-4");
    EXPECT_EQ(value("y"), "12");
    run("ClickMouse", {});
    EXPECT_EQ(pointer.clicks, 1);
    EXPECT_TRUE(scriptRun.reports.empty());
}

} // namespace
} // namespace tomelet::testing
