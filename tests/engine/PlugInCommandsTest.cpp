// Commands of plug-ins built against the contract's header: their arguments, the callbacks
// they call, and what a failing plug-in does to the script.

#include "tests/engine/PlugInFixture.h"

namespace tomelet {
namespace {

using PlugInCommandsTest = testing::PlugInFixture;

TEST_F(PlugInCommandsTest, EveryArgumentKindArrivesPrepared) {
    start({testing::stored("embedded:\\\\\\notes.txt", "hello"),
           testing::stored("C:\\Data\\table.dat", "1;2")});
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    variables.SetVariable("x", "5");
    EXPECT_EQ(run("ProbeEcho \"!literal\" \"msg [x]\" \"2*3\" \"[x]+1\" \"notes.txt\" \"[Out]\" "
                  "\"D:\\elsewhere\\table.dat\" \"Viewer\" \"File|Open\""),
              "");
    const std::string notes = extractor_.GetFile("embedded:\\\\\\notes.txt", false).value().path;
    const std::string table = extractor_.GetFile("C:\\Data\\table.dat", false).value().path;
    EXPECT_EQ(testing::readFile(notes), "hello");
    // Variable arguments arrive as bare names; slots past the command's count are null.
    EXPECT_EQ(value("Out"),
              "literal|msg 5|6|6|" + notes + "|Out|" + table + "|Viewer|File|Open|(null)");
}

TEST_F(PlugInCommandsTest, OnlyWellFormedRegistrationsBecomeCommands) {
    start();
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    const ActionGroupRec* group = registry.FindGroupByName("probe");
    ASSERT_NE(group, nullptr);
    std::vector<std::string> names;
    for (const auto& action : group->actions)
        names.push_back(action->name);
    // Id 0, a count above 10 and a count past the kinds given register nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"ProbeEcho", "ProbeSwap", "ProbeRun", "ProbeAsk",
                                               "ProbeRead", "ProbeMessages", "ProbeLastEffect",
                                               "ProbeCrash", "ProbeAbort", "ProbeSupport"}));
    EXPECT_EQ(group->count, 10);
    const ActionRec& echo = *group->actions.front();
    EXPECT_EQ(echo.minimum, 9);
    EXPECT_EQ(echo.maximum, 9);
    EXPECT_EQ(echo.kinds[5], ArgumentKind::Variable);
    EXPECT_EQ(run("ProbeGhost"), "PROBEGHOST\r\rI don't understand this command!");
    EXPECT_EQ(run("ProbeSwap \"[a]\""), "PROBESWAP\r\rThis action requires 2 parameter(s).");
}

TEST_F(PlugInCommandsTest, VariablesAndScriptsGoThroughTheCallbacks) {
    start();
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    variables.SetVariable("a", "first");
    variables.SetVariable("b", "second");
    run("ProbeSwap \"[a]\" \"b\"");
    EXPECT_EQ(value("a"), "second");
    EXPECT_EQ(value("b"), "first");
    // The plug-in's script runs to its end before the command returns.
    run("ProbeRun \"SetVar [#34][#91]r[#93][#34] [#34]ran[#34][#13][#10]"
        "SetVar [#34][#91]s[#93][#34] [#34][#91]r[#93] twice[#34]\"\n"
        "SetVar \"[after]\" \"[s]\"");
    EXPECT_EQ(value("after"), "ran twice");
}

TEST_F(PlugInCommandsTest, InterfaceAccessAnswersItsCodes) {
    start();
    host.subroutines = ":zeta\r\nSetVar \"[x]\" \"1\"\r\n:Alpha\r\n:beta\r\n";
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    struct Case {
        const char* code;
        const char* input;
        std::string answer;
    };
    const Case cases[] = {
        {"3", "", "One\r\nTwo"},
        {"5", "", "Alpha\r\nbeta\r\nzeta"},
        {"6", "", "210629"},
        {"7", "viewer", "77"},
        {"7", "Nobody", "0"},
        {"9", "Shown to the user", "(false)"},
        {"11", "Two", std::to_string(reinterpret_cast<std::intptr_t>(&host.pageImage))},
        {"11", "Seven", "(false)"},
        {"4", "", "(false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        run(std::string("ProbeAsk \"") + c.code + "\" \"" + c.input + "\" \"[Answer]\"");
        EXPECT_EQ(value("Answer"), c.answer);
    }
    EXPECT_EQ(host.messages, std::vector<std::string>{"Shown to the user"});
}

TEST_F(PlugInCommandsTest, StreamAccessOpensEmbeddedAndDiskFiles) {
    start({testing::stored("embedded:\\\\\\notes.txt", "hello"),
           testing::compressed("C:\\Docs\\Packed.txt", "inflated text")});
    std::filesystem::create_directories(packageFolder_);
    {
        std::ofstream beside(packageFolder_ / "beside.txt");
        beside << "on disk";
    }
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    const std::pair<std::string, std::string> cases[] = {
        {"embedded:\\\\\\notes.txt", "5:hello"},
        {"C:\\Docs\\Packed.txt", "13:inflated text"},
        {"beside.txt", "7:on disk"},
        {"nowhere.txt", "(refused)"},
    };
    for (const auto& [name, expected] : cases) {
        run("ProbeRead \"!" + name + "\" \"[Read]\"");
        EXPECT_EQ(value("Read"), expected) << name;
    }
}

TEST_F(PlugInCommandsTest, ACrashIsShownAndSwitchesThePlugInOffWhileTheScriptGoesOn) {
    struct Case {
        const char* command;
        const char* plugIn;
        const char* fault;
    };
    const Case cases[] = {{"ProbeCrash", "Probe", "Segmentation fault at address (nil)"},
                          {"ProbeAbort", "ProbeTwin", "Aborted"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        start();
        host.failures.clear();
        ASSERT_EQ(load(c.plugIn), PlugInLoadCode::Loaded);
        run(std::string(c.command) + "\nSetVar \"[next]\" \"ran\"\nProbeSwap \"[a]\" \"[b]\"");
        EXPECT_EQ(value("next"), "ran");
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_EQ(host.failures[0],
                  std::string("The plug-in Probe crashed during its command ") + c.command + " (" +
                      c.fault +
                      "). It is switched off until the publication is started again; the "
                      "publication's data is untouched, but save your work and restart it to "
                      "use the plug-in again.");
        EXPECT_EQ(value("LastError"), std::string("PROBESWAP\r\rThe plug-in Probe crashed "
                                                  "earlier in this run (") +
                                          c.fault + ") and is switched off.");
        // Nor does it hear of the publication any more.
        variables.SetVariable("OnProbeClosing", "SetVar \"[ClosingHeard]\" \"yes\"");
        plugIns->BroadcastMessage(TOMELET_MESSAGE_CLOSING, 0);
        EXPECT_EQ(value("ClosingHeard"), "");
        plugIns.reset();
        package_.ClosePackage(true);
    }
}

TEST_F(PlugInCommandsTest, AnEscapedExceptionIsShownAndThePlugInStaysUsable) {
    start();
    ASSERT_EQ(load("Throwing"), PlugInLoadCode::Loaded);
    run("ThrowNow\nSetVar \"[next]\" \"ran\"\nThrowNow");
    EXPECT_EQ(value("next"), "ran");
    EXPECT_EQ(host.failures, std::vector<std::string>(2, "the plug-in's own complaint"));
}

} // namespace
} // namespace tomelet
