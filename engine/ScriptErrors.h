#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Every error a script run reports, once: X(name, code, message, composition). The message is
// the MessageId the report is built from (none where the composition needs none); the
// composition says how a report's text and number go into it (ScriptErrorComposition).
#define TOMELET_SCRIPT_ERRORS(X)                                                                   \
    X(MissingQuotationMarkCode, -1, MessageId::MissingQuotationMark, Message)                      \
    X(WrongArgumentCountCode, -2, MessageId::ActionRequiresParameters, NumberInMessage)            \
    X(LoopNeedsVariableCode, -3, MessageId::LoopNeedsVariable, Message)                            \
    X(UnknownCommandCode, -4, MessageId::UnknownCommand, Message)                                  \
    X(PageChangeRefusedCode, -5, MessageId::PageChangeNotAllowed, Message)                         \
    X(PageNotFoundCode, -6, MessageId::PageDoesNotExist, QuotedTextLine)                           \
    X(RefusedForWebBrowserCode, -7, MessageId::RefusedForWebBrowserLink, TextInMessage)            \
    X(MissingLabelCode, -8, MessageId::LabelDoesNotExist, Message)                                 \
    X(MissingSubroutineCode, -9, MessageId::SubroutineDoesNotExist, Message)                       \
    X(FormulaSyntaxErrorCode, -10, MessageId::FormulaSyntaxError, Message)                         \
    X(MissingFileCode, -11, MessageId::ThisFileDoesNotExist, QuotedTextParagraph)                  \
    X(MissingFunctionCode, -12, MessageId::FunctionDoesNotExist, QuotedTextLine)                   \
    X(InvalidKeyCode, -13, MessageId::InvalidKey, Message)                                         \
    X(MissingClosingBraceCode, -14, MessageId::MissingClosingBrace, Message)                       \
    X(InvalidOperatorCode, -15, MessageId::InvalidOperator, TextInMessage)                         \
    X(MissingOperatorCode, -16, MessageId::MissingOperator, Message)                               \
    X(InvalidExpressionCode, -17, MessageId::InvalidExpression, Message)                           \
    X(SinglePageTestRunCode, -18, MessageId::NavigationInSinglePageTest, Message)                  \
    X(ExitOutsideLoopCode, -19, MessageId::ExitOutsideLoop, Message)                               \
    X(CommandNotAvailableCode, -20, std::nullopt, TextIsMessage)                                   \
    X(TooDeeplyNestedCode, -21, std::nullopt, NestingLimit)

// The codes by name. A report may carry a code outside the list; it reports "Syntax Error!".
enum ScriptErrorCode : int {
#define TOMELET_SCRIPT_ERROR_CODE(name, code, message, composition) name = code,
    TOMELET_SCRIPT_ERRORS(TOMELET_SCRIPT_ERROR_CODE)
#undef TOMELET_SCRIPT_ERROR_CODE
};

// How a report's text and number make the error's message.
enum class ScriptErrorComposition {
    Message,             // the message alone
    NumberInMessage,     // the number in place of the message's "%s"
    TextInMessage,       // the text in place of the message's "%s"
    QuotedTextLine,      // the text in double quotes, a carriage return, the message
    QuotedTextParagraph, // the text in double quotes, two carriage returns, the message
    // The text itself: the command that cannot be carried out in this build (its handler is
    // not bound yet, or the platform lacks what it needs) says why.
    TextIsMessage,
    NestingLimit, // names MaximumRunNesting
};

// Runs nest on the GUI thread's stack (8 MiB by default); a script that calls itself without
// end must not exhaust it. Measured a level: about 1 KB through GoSub or PlayAction and 1.7 KB
// through events Qt dispatches, 2.7 KB in the sanitizer build; so 2000 levels take at most
// 5.4 MB, leaving room for where the runs start and for the command the deepest one carries
// out (the nesting tests check this against the stack they run on).
inline constexpr int MaximumRunNesting = 2000;

// The message of error `code`, composed with `text` and `number` as the code requires.
std::string ErrorMessage(int code, std::string_view text = {}, long long number = 0);

// A script-level error found before its line runs: its code and the message reported for it.
struct ScriptError {
    int code = 0;
    std::string message;

    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

ScriptError MakeScriptError(int code, std::string_view text = {}, long long number = 0);

} // namespace tomelet
