/*
 * Binds the three slide-show script commands to the window's slide show. The start command's text
 * arguments become a page list, an interval, a loop flag and a completion label that runs as a
 * subroutine through the interpreter. The window and the interpreter are captured by reference, so
 * both must outlive the registry's bindings.
 */
#include "shell/SlideShowCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/Formula.h"
#include "engine/IntegerArgument.h"
#include "pages/PageDisplay.h"
#include "pages/TTLPageList.h"
#include "platform/CodePage.h"
#include "shell/TWorkForm.h"

namespace tomelet {
namespace {

// "All" is every page 1..n in order; anything else names pages between "|".
std::vector<std::string> listedPages(std::string_view text, const TTLPageList& pages) {
    // "All" in any letter case is the only keyword. Any other text is split as names.
    if (equalsIgnoreCase(text, "All")) return pages.pageNames();
    std::vector<std::string> names;
    // Example: "Intro|Map|End" gives three names. Text without "|" gives one name, an empty text
    // gives one empty name, and "A||B" gives an empty middle name. The names are not checked
    // against the page list here.
    for (std::size_t bar; (bar = text.find('|')) != std::string_view::npos;
         text.remove_prefix(bar + 1))
        names.emplace_back(text.substr(0, bar));
    names.emplace_back(text);
    return names;
}

// The interval argument is a text that may hold a formula.
int intervalFrom(std::string_view text) {
    std::string value(text);
    // A plain number is used as it stands. Anything else is evaluated as a formula first, and a
    // syntax error keeps the original text.
    if (!IsPlainNumber(value)) {
        const FormulaResult result = EvaluateFormula(value, -1, false);
        if (!result.syntaxError) value = result.text;
    }
    // Text that still does not read as an integer gives SlideShow::DefaultInterval.
    return readIntegerArgument(value).value_or(SlideShow::DefaultInterval);
}

} // namespace

void bindSlideShowCommands(CommandRegistry& registry, TWorkForm& window, Interpreter& interpreter) {
    registry.bind(CommandId::StartSlideShow, [&window, &interpreter](CommandCall& call) {
        const ScriptArguments& arguments = call.arguments;
        // Arguments 1 to 4 are the pages, the interval, "Loop" (any case) to repeat, and the label
        // of the completion subroutine. The callback returns what RunSubroutine returns with flags
        // 0.
        window.pageDisplay().slideShow().Start(
            listedPages(arguments[1], window.pageList()), intervalFrom(arguments[2]),
            equalsIgnoreCase(arguments[3], "Loop"), std::string(arguments[4]),
            [&interpreter](std::string_view label) { return interpreter.RunSubroutine(label, 0); });
    });
    registry.bind(CommandId::PauseSlideShow,
                  [&window](CommandCall&) { window.pageDisplay().slideShow().Pause(); });
    registry.bind(CommandId::StopSlideShow,
                  [&window](CommandCall&) { window.pageDisplay().slideShow().Stop(); });
}

} // namespace tomelet
