#include "commands/CoreCommands.h"
#include "engine/ActionEval.h"
#include "engine/LenientNumber.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"
#include "tests/support/SilentScriptHost.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// An interpreter with the core commands, which records every change its variables announce
// when `listening`. Without listeners no one asks for the text of a number a line assigns.
struct RecordingInterpreter {
    explicit RecordingInterpreter(bool listening = true) {
        bindCoreCommands(registry);
        if (!listening) return;
        variables.subscribe([this](std::string_view name, std::optional<std::string_view> value) {
            changes.push_back(std::string(name) + "=" + std::string(value.value_or("-")));
        });
        // What a debugger would hear of the lists.
        variables.setDebuggerReporter([this](VariableEvent event, std::string_view name,
                                             std::string_view value, bool local, char letter) {
            changes.push_back("debugger " + std::to_string(static_cast<int>(event)) + " " +
                              std::string(name) + "=" + std::string(value) + (local ? " L" : " G") +
                              letter);
        });
    }

    void run(std::string_view script) { interpreter.RunScript(script, 0, 1, "Button"); }
    // What a script left: the values of the variables it may touch, and the changes heard.
    std::string outcome() const {
        std::string text;
        for (const char* name : {"a", "b", "r", "i", "n", "LastError"})
            text += std::string(name) + "=" + variables.LookupVariable(name) + ";";
        for (const std::string& change : changes)
            text += " " + change;
        return text;
    }

    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    testing::SilentScriptHost host;
    Interpreter interpreter{variables, registry, pump, host};
    std::vector<std::string> changes;
};

// `general` runs the handlers of `compiled`, reached through a binding without a compiled form.
void bindWithoutCompiledForms(RecordingInterpreter& general, RecordingInterpreter& compiled) {
    for (const CommandId id :
         {CommandId::SetVar, CommandId::Math, CommandId::If, CommandId::While, CommandId::Loop,
          CommandId::GoSub, CommandId::Return, CommandId::DefineVar})
        general.registry.bind(id,
                              [&compiled](CommandCall& call) { compiled.registry.Dispatch(call); });
}

// The lines SetVar, Math, If, While and Loop compile for whole numbers must do what the
// commands themselves do, for those numbers and for every value that is not one.
class CompiledScriptLineTest : public ::testing::Test {
protected:
    CompiledScriptLineTest() {
        bindWithoutCompiledForms(general, compiled);
        bindWithoutCompiledForms(quietGeneral, quietCompiled);
    }

    RecordingInterpreter compiled;
    RecordingInterpreter general;
    // No one hears of the changes: numbers stay unwritten until a line reads their text.
    RecordingInterpreter quietCompiled{false};
    RecordingInterpreter quietGeneral{false};
};

std::string assignments(std::string_view a, std::string_view b) {
    return "SetVar \"[a]\" \"!" + std::string(a) + "\"\r\nSetVar \"[b]\" \"!" + std::string(b) +
           "\"\r\n";
}

TEST_F(CompiledScriptLineTest, CompiledLinesDoWhatTheirCommandsDoForAnyValues) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"5", "3"},
        {"-5", "3"},
        {"007", "1"},
        {"5", "-3"},
        {"0", "-5"},
        {"-7", "3"},
        {"-6", "3"},
        {"7", "0"},
        {"10", "4"},
        {"", "1"},
        {"x", "1"},
        {"2.5", "1"},
        {" 5", "1"},
        {"5 ", "1"},
        {"1e3", "2"},
        {"-0", "0"},
        {"abc", "ABC"},
        {"999999999999999999", "1"},
        {"123456789", "1000000000"},
        {"1234567890123456", "1234567890123457"},
        {"99999999999999999", "99999999999999999"},
    };
    const std::vector<std::string> lines = {
        "SetVar \"[r]\" \"[a]+[b]\"",
        "SetVar \"[r]\" \"[a]-1\"",
        "SetVar \"[r]\" \"2*[b]\"",
        "SetVar \"[r]\" \"[a]&[b]\"",
        "SetVar \"[r]\" \"[a]/[b]\"",
        "Math \"[a]*[b]\" \"0\" \"[r]\"",
        "Math \"[a]-[b]\" \"2\" \"[r]\"",
        "Math \"[a]&[b]\" \"-1\" \"[r]\"",
        "If \"[a]\" \"<\" \"[b]\"\r\nSetVar \"[r]\" \"!less\"\r\nElse\r\nSetVar \"[r]\" "
        "\"!not\"\r\n"
        "EndIf",
        "If \"[a]\" \"=\" \"-5\"\r\nSetVar \"[r]\" \"!equal\"\r\nEndIf",
        "SetVar \"[n]\" \"0\"\r\nWhile \"[b]\" \">=\" \"[a]\"\r\nSetVar \"[a]\" \"[a]+1\"\r\n"
        "SetVar \"[n]\" \"[n]+1\"\r\nIf \"[n]\" \">\" \"3\"\r\nExitWhile\r\nEndIf\r\nEndWhile",
        "Loop \"1\" \"3\" \"[i]\"\r\nSetVar \"[i]\" \"[i][a]\"\r\nSetVar \"[n]\" \"[n]+1\"\r\n"
        "If \"[n]\" \">\" \"5\"\r\nExitLoop\r\nEndIf\r\nEndLoop",
        "Loop \"3\" \"-2\" \"[i]\"\r\nSetVar \"[r]\" \"[r][i]\"\r\nEndLoop",
    };
    for (const std::string& line : lines) {
        for (const auto& [a, b] : values) {
            // An earlier error stays in [LastError] until Math clears it.
            const std::string script =
                "SetVar \"[LastError]\" \"!old\"\r\nSetVar \"[r]\" \"1\"\r\n" + assignments(a, b) +
                line + "\r\n";
            compiled.run(script);
            general.run(script);
            ASSERT_EQ(compiled.outcome(), general.outcome()) << line << " with " << a << ", " << b;
            quietCompiled.run(script);
            quietGeneral.run(script);
            ASSERT_EQ(quietCompiled.outcome(), quietGeneral.outcome())
                << line << " with " << a << ", " << b;
        }
    }
}

// A variable keeps the number a compiled line gave it; whatever else changes the variable next
// must leave the text it gives, for the next compiled line to read.
TEST_F(CompiledScriptLineTest, EveryOtherChangeToAVariableReplacesTheNumberItKept) {
    const tomelet::testing::TemporaryFolder folder;
    const std::string file = (folder / "kept.var").string();
    for (RecordingInterpreter* player : {&quietCompiled, &quietGeneral}) {
        // A message handled between two lines changes the variable.
        player->registry.bind(CommandId::HelpTopic, [player](CommandCall& call) {
            VariableStore& variables = call.variables;
            player->pump.post([&variables] { variables.SetVariable("[n]", "70"); });
        });
    }
    const std::vector<std::string> changes = {
        "SetVar \"[n]\" \"!7\"",
        "SetVar \"[n]\" \"!abc\"",
        "SetVar \"[n]\" \"[n]*2\"",
        "Math \"[n]*2\" \"2\" \"[n]\"",
        "Math \"[n]-20\" \"0\" \"[n]\"",
        "StrLen \"!abcdefghi\" \"[n]\"",
        "ClearVariables \"\"",
        "ClearVariables \"[a]|[n]\"",
        "DefineVar \"[n]\" \"Undefined\" \"\" \"Local\" \"\"",
        "SaveVariables \"" + file + "\"\r\nSetVar \"[n]\" \"[n]*3\"\r\nLoadVariables \"" + file +
            "\"",
        "HelpTopic \"x\"",
        "Loop \"3\" \"1\" \"[n]\"\r\nEndLoop",
        "SetVar \"[n]\" \"[n]+0\"\r\nSetVar \"[n]\" \"!6\"\r\nSetVar \"[n]\" \"[n]+1\"",
        // Typed from here on.
        "DefineVar \"[n]\" \"Decimal\" \"2\" \"\" \"\"",
        "DefineVar \"[n]\" \"Integer\" \"\" \"\" \"\"\r\nSetVar \"[n]\" \"!8\"",
    };
    for (const std::string& change : changes) {
        const std::string script = "SetVar \"[n]\" \"5\"\r\nSetVar \"[n]\" \"[n]+1\"\r\n" + change +
                                   "\r\nSetVar \"[r]\" \"[n]+1\"\r\n"
                                   "If \"[n]\" \">\" \"6\"\r\nSetVar \"[a]\" \"!more\"\r\n"
                                   "Else\r\nSetVar \"[a]\" \"!not more\"\r\nEndIf\r\n"
                                   "SetVar \"[b]\" \"!<[n]>\"\r\n";
        quietCompiled.run(script);
        quietGeneral.run(script);
        ASSERT_EQ(quietCompiled.outcome(), quietGeneral.outcome()) << change;
    }
    EXPECT_EQ(quietCompiled.variables.LookupVariable("n"), "8");
}

// A subroutine's local that held a number leaves nothing of it to the local of the next call,
// which reuses its line.
TEST_F(CompiledScriptLineTest, ALocalOfTheNextCallStartsEmptyAfterOneThatHeldANumber) {
    const std::string subroutines = ":Count\r\n"
                                    "DefineVar \"[a]\" \"Undefined\" \"\" \"Local\" \"\"\r\n"
                                    "SetVar \"[r]\" \"![r]<[a]>\"\r\n"
                                    "SetVar \"[a]\" \"[i]*2\"\r\n"
                                    "If \"[a]\" \">\" \"2\"\r\n"
                                    "SetVar \"[n]\" \"[n]+[a]\"\r\n"
                                    "EndIf\r\n"
                                    "Return\r\n";
    quietCompiled.host.subroutines = subroutines;
    quietGeneral.host.subroutines = subroutines;
    const std::string script = "SetVar \"[n]\" \"0\"\r\nLoop \"1\" \"4\" \"[i]\"\r\n"
                               "GoSub \"Count\"\r\nEndLoop\r\n";
    quietCompiled.run(script);
    quietGeneral.run(script);
    EXPECT_EQ(quietCompiled.variables.LookupVariable("r"), "<><><><>");
    EXPECT_EQ(quietCompiled.variables.LookupVariable("n"), "18");
    EXPECT_EQ(quietCompiled.outcome(), quietGeneral.outcome());
}

// GoSub to a written label and Return: the subroutine runs with its own locals, a missing
// one stops the caller with the error, and a label written otherwise is looked for as written.
TEST_F(CompiledScriptLineTest, SubroutineCallsRunAsTheirCommandsRunThem) {
    const std::string subroutines = ":Twice\r\n"
                                    "DefineVar \"[a]\" \"Undefined\" \"\" \"Local\" \"\"\r\n"
                                    "SetVar \"[a]\" \"[i]*2\"\r\n"
                                    "SetVar \"[r]\" \"[a]+1\"\r\n"
                                    "Return\r\n"
                                    "SetVar \"[b]\" \"!after return\"\r\n"
                                    ": Spaced \r\n"
                                    "SetVar \"[n]\" \"[n]+1\"\r\n";
    compiled.host.subroutines = subroutines;
    general.host.subroutines = subroutines;
    for (const std::string call : {"GoSub \"Twice\"", "GoSub \"twice\"", "GoSub \" Spaced\"",
                                   "GoSub \"Missing\"", "GoSub \"!Twice\""}) {
        const std::string script = "SetVar \"[a]\" \"!outer\"\r\nLoop \"1\" \"3\" \"[i]\"\r\n" +
                                   call + "\r\nSetVar \"[n]\" \"[n]+[r]\"\r\nEndLoop\r\n";
        compiled.run(script);
        general.run(script);
        ASSERT_EQ(compiled.outcome(), general.outcome()) << call;
    }
    EXPECT_EQ(compiled.variables.LookupVariable("a"), "outer");
}

// DefineVar with written texts and no value gives the type, makes the local, refuses what its
// command refuses, and reports it alike.
TEST_F(CompiledScriptLineTest, DefinitionsWithoutAValueDoWhatTheirCommandDoes) {
    for (const std::string definition :
         {"\"[a]\" \"Integer\" \"\" \"\" \"\"", "\"[a]\" \" decimal \" \" 3 \" \"\" \"\"",
          "\"[n]\" \"Undefined\" \"\" \" local \" \"\"", "\"[r]\" \"Date\" \"yyyy\" \"Local\" \"\"",
          "\"[a]\" \"Bogus\" \"\" \"\" \"\"", "\"[LastError]\" \"String\" \"\" \"\" \"\"",
          "\"[b]\" \"Boolean\" \"\" \"Global\" \"\"", "\"[i]\" \"Undefined\" \"\" \"\" \"\"",
          "\"[n]\" \"Integer\" \"\" \"Local\" \"12\"", "\"[a]\" \"  sTrInG\" \"\" \"\" \"\"",
          "\"[a]\" \"Integers\" \"\" \"Local\" \"\"", "\"[b]\" \"\" \"\" \"\" \"\""}) {
        const std::string script = assignments("5", "x") + "SetVar \"[n]\" \"!7\"\r\n" +
                                   "DefineVar " + definition + "\r\nDefineVar " + definition +
                                   "\r\nSetVar \"[r]\" \"[n]+[a]\"\r\nSetVar \"[i]\" \"[n]\"\r\n";
        compiled.run(script);
        general.run(script);
        ASSERT_EQ(compiled.outcome(), general.outcome()) << definition;
    }
}

// Typed variables convert what they are given, through the command.
TEST_F(CompiledScriptLineTest, TypedVariablesAreAssignedAsTheirTypeSays) {
    for (const std::string scope : {"", "Local"}) {
        for (const std::string type :
             {"Integer", "Currency", "Decimal", "Boolean", "String", "Undefined"}) {
            const std::string definition = "\" \"3\" \"" + scope + "\" \"\"\r\n";
            const std::string script =
                "DefineVar \"[r]\" \"" + type + definition + "DefineVar \"[i]\" \"" + type +
                definition + assignments("6", "1") +
                "SetVar \"[r]\" \"[a]+[b]\"\r\nMath \"[a]-[b]\" \"0\" \"[r]\"\r\n"
                "Loop \"0\" \"2\" \"[i]\"\r\nSetVar \"[n]\" \"[n]+1\"\r\n"
                "If \"[n]\" \">\" \"4\"\r\nExitLoop\r\nEndIf\r\nEndLoop\r\n";
            compiled.run(script);
            general.run(script);
            ASSERT_EQ(compiled.outcome(), general.outcome()) << scope << " " << type;
        }
    }
}

// A decimal symbol made of a digit or an operator changes how numbers read.
TEST_F(CompiledScriptLineTest, ADecimalSymbolThatIsADigitOrAnOperatorIsHonoured) {
    for (const std::string symbol : {"5", "-", "+", "1"}) {
        assignDecimalSymbol(symbol);
        const std::string script =
            assignments("15", "1") +
            "SetVar \"[r]\" \"[a]+[b]\"\r\nMath \"[a]+[b]\" \"-1\" \"[n]\"\r\n"
            "Loop \"1\" \"15\" \"[i]\"\r\nEndLoop\r\n";
        compiled.run(script);
        general.run(script);
        assignDecimalSymbol("");
        ASSERT_EQ(compiled.outcome(), general.outcome()) << symbol;
    }
}

// A compiled line remembers where it found its variables; a variable created, deleted, made
// local, or changed by a message handled between two lines must be seen on the next pass.
TEST_F(CompiledScriptLineTest, TheNextPassSeesVariablesChangedBetweenTwoLines) {
    RecordingInterpreter& player = compiled;
    std::vector<std::string> seen;
    player.registry.bind(CommandId::HelpTopic, [&](CommandCall& call) {
        seen.push_back(call.arguments[1]);
        VariableStore& variables = call.variables;
        switch (seen.size()) {
        case 1: // created
            player.pump.post([&variables] { variables.SetVariable("[n]", "10"); });
            break;
        case 2: // deleted
            player.pump.post([&variables] { variables.SetVariable("[n]", ""); });
            break;
        case 3: // created again, in another case
            player.pump.post([&variables] { variables.SetVariable("[N]", "5"); });
            break;
        case 4: // a local of the same name hides it
            variables.DefineVariable("[n]", "Undefined", "", true);
            variables.SetVariable("[n]", "40");
            break;
        case 5: // the local changes
            player.pump.post([&variables] { variables.SetVariable("[n]", "-8"); });
            break;
        default:
            break;
        }
    });
    player.run("Loop \"1\" \"6\" \"[i]\"\r\n"
               "  SetVar \"[r]\" \"[n]+1\"\r\n"
               "  If \"[n]\" \"<\" \"0\"\r\n"
               "    SetVar \"[r]\" \"[r]*2\"\r\n"
               "  EndIf\r\n"
               "  HelpTopic \"[r]\"\r\n"
               "EndLoop\r\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "11", "2", "6", "41", "-14"}));
    // The local went with the run.
    EXPECT_EQ(player.variables.LookupVariable("n"), "5");
}

// A line compiled for the standard handler runs the handler bound later instead, and a script
// whose text changed is another script.
TEST_F(CompiledScriptLineTest, ARebindingOrAnEditedScriptIsNotRunFromTheOldCompiledLine) {
    RecordingInterpreter& player = compiled;
    const std::string script = "SetVar \"[n]\" \"[n]+1\"\r\n";
    player.run("SetVar \"[n]\" \"1\"");
    player.run(script);
    player.run(script);
    EXPECT_EQ(player.variables.LookupVariable("n"), "3");
    player.run("SetVar \"[n]\" \"[n]+5\"\r\n");
    EXPECT_EQ(player.variables.LookupVariable("n"), "8");
    int calls = 0;
    player.registry.bind(CommandId::SetVar, [&calls](CommandCall&) { ++calls; });
    player.run(script);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(player.variables.LookupVariable("n"), "8");
}

// A script compiles only so many of its lines; the lines past that run as written.
TEST_F(CompiledScriptLineTest, LinesPastTheRoomForCompiledOnesRunAsWritten) {
    std::string script = "SetVar \"[n]\" \"0\"\r\n";
    for (int line = 0; line < 1500; ++line)
        script += "SetVar \"[n]\" \"[n]+1\"\r\nIf \"[n]\" \">\" \"-1\"\r\nEndIf\r\n";
    compiled.run(script);
    compiled.run(script);
    EXPECT_EQ(compiled.variables.LookupVariable("n"), "1500");
}

// GotoLine may land inside a loop whose lines were compiled: the Loop line then finds its
// counter not yet set, and counts from the start as its command does.
TEST_F(CompiledScriptLineTest, AJumpIntoTheMiddleOfACompiledLoopRunsAsWritten) {
    const std::string script = "SetVar \"[n]\" \"0\"\r\n"
                               "GotoLine \"Inside\"\r\n"
                               "Loop \"1\" \"3\" \"[i]\"\r\n"
                               "  SetVar \"[n]\" \"[n]+10\"\r\n"
                               ":Inside\r\n"
                               "  SetVar \"[n]\" \"[n]+1\"\r\n"
                               "EndLoop\r\n";
    compiled.run(script);
    general.run(script);
    EXPECT_EQ(compiled.variables.LookupVariable("n"), "34");
    EXPECT_EQ(compiled.variables.LookupVariable("i"), "3");
    EXPECT_EQ(compiled.outcome(), general.outcome());
}

// A line whose command would refuse its arguments (a quotation mark left open, a count the
// command does not take) is refused with its error, never carried out by a compiled form.
TEST_F(CompiledScriptLineTest, ArgumentsTheCommandRefusesAreReportedAsByTheCommand) {
    for (const std::string line :
         {"SetVar \"[a]\" \"[a]+1", "If \"[a]\" \"=\" \"1", "Return \"x\"",
          "Math \"[a]+1\" \"0\" \"[a]\" \"4\"", "Loop \"1\" \"3\" \"[i]\" \"x\"", "GoSub \"Twice",
          "Math \"[a]+1\" \"0\" \"[a]\" \"4", "SetVar \"[a]\" \"[a]+1\" \""}) {
        const std::string script = assignments("1", "2") + line + "\r\nSetVar \"[n]\" \"9\"\r\n";
        compiled.run(script);
        general.run(script);
        EXPECT_NE(compiled.variables.LookupVariable("LastError"), "") << line;
        EXPECT_EQ(compiled.variables.LookupVariable("a"), "1") << line;
        ASSERT_EQ(compiled.outcome(), general.outcome()) << line;
    }
}

// A line of a subroutine that found a global finds the local of that name that a later call
// makes, and the global again once a call makes none, while the globals stay as they were.
TEST_F(CompiledScriptLineTest, ALocalMadeInALaterCallHidesTheGlobalTheLineFound) {
    const std::string subroutines = ":Add\r\n"
                                    "If \"[b]\" \"=\" \"1\"\r\n"
                                    "DefineVar \"[a]\" \"Undefined\" \"\" \"Local\" \"\"\r\n"
                                    "SetVar \"[a]\" \"!40\"\r\n"
                                    "EndIf\r\n"
                                    "SetVar \"[r]\" \"[r]+[a]\"\r\n"
                                    "Return\r\n";
    compiled.host.subroutines = subroutines;
    general.host.subroutines = subroutines;
    const std::string script = assignments("1", "0") +
                               "SetVar \"[r]\" \"0\"\r\nGoSub \"Add\"\r\n"
                               "SetVar \"[b]\" \"1\"\r\nGoSub \"Add\"\r\nGoSub \"Add\"\r\n"
                               "SetVar \"[b]\" \"0\"\r\nGoSub \"Add\"\r\n";
    compiled.run(script);
    general.run(script);
    EXPECT_EQ(compiled.variables.LookupVariable("r"), "82");
    EXPECT_EQ(compiled.outcome(), general.outcome());
}

} // namespace
} // namespace tomelet
