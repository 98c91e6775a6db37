#include "engine/ActionEval.h"
#include "engine/VariableStore.h"
#include "platform/qt/QtMessagePump.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/SilentScriptHost.h"

#include <QTimer>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>

namespace tomelet {
namespace {

// Events that arrive while a script runs start their runs inside it, through Qt's event
// dispatch: the deepest nesting the limit allows must fit in the stack that way too, with
// room left for the command the deepest run carries out.
TEST(QtMessagePumpNestingTest, EventsNestedToTheLimitFitInTheStack) {
    testing::qtApplication();
    VariableStore variables;
    CommandRegistry registry;
    QtMessagePump pump;
    testing::SilentScriptHost host;
    Interpreter interpreter(variables, registry, pump, host);
    std::map<int, std::uintptr_t> frames;
    registry.bind(CommandId::HelpTopic, [&](CommandCall&) {
        frames[interpreter.nesting()] =
            reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    });
    int events = 0;
    std::function<void()> event = [&] {
        if (++events < 4 * MaximumRunNesting) QTimer::singleShot(0, event);
        interpreter.RunScript("HelpTopic \"a\"\r\nHelpTopic \"b\"", 0, 1, "Event");
    };
    QTimer::singleShot(0, event);
    interpreter.RunScript("HelpTopic \"a\"\r\nHelpTopic \"b\"", 0, 1, "Start");
    ASSERT_TRUE(frames.contains(MaximumRunNesting));
    EXPECT_EQ(variables.LookupVariable("LastError"), ErrorMessage(TooDeeplyNestedCode));
    EXPECT_EQ(interpreter.nesting(), 0);

    constexpr std::uintptr_t RoomForTheDeepestCommand = std::uintptr_t(1) << 20;
    rlimit stack{};
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &stack), 0);
    const std::uintptr_t stackBytes =
        stack.rlim_cur == RLIM_INFINITY ? std::uintptr_t(8) << 20 : stack.rlim_cur;
    const std::uintptr_t perLevel =
        (frames.at(2) - frames.at(MaximumRunNesting)) / std::uintptr_t(MaximumRunNesting - 2);
    RecordProperty("EventBytesPerLevel", std::to_string(perLevel));
    EXPECT_LE(perLevel * MaximumRunNesting + RoomForTheDeepestCommand, stackBytes)
        << perLevel << " bytes a level";
}

} // namespace
} // namespace tomelet
