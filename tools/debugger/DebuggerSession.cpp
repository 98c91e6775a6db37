/*
 * Turns the player's debugger calls into lines and variable rows for a DebuggerView. Each method
 * formats its event and passes it to the view's show. Lines are indented by run serial, and action
 * source codes and variable type letters are turned into names. setVariable also updates the
 * view's variable table, and errorReport returns whatever the view's ask answers. No state is kept
 * beyond the view reference.
 */
#include "tools/debugger/DebuggerSession.h"

namespace tomelet::debugger {

namespace {

// Null C strings from the player become empty strings, so no formatting step reads through a null
// pointer.
std::string text(const char* value) {
    return value ? value : "";
}

} // namespace

// An unlisted code from 1 to 26 is shown as a numbered object event, for example 7 gives "object
// event 7". Any other unlisted code gives "source N", for example 70 gives "source 70".
std::string actionSourceName(int source) {
    switch (source) {
    case 0:
        return "PlayAction";
    case 50:
        return "page enter";
    case 51:
        return "page exit";
    case 52:
        return "start-up";
    case 53:
        return "shut-down";
    case 54:
        return "activate";
    case 55:
        return "deactivate";
    case 56:
        return "page change";
    case 57:
        return "auto-return";
    case 58:
        return "subroutine";
    case 59:
        return "macro";
    case 60:
        return "function";
    case 61:
        return "plug-in";
    case 62:
        return "script language";
    case 63:
        return "resized";
    default:
        return source >= 1 && source <= 26 ? "object event " + std::to_string(source)
                                           : "source " + std::to_string(source);
    }
}

// Any letter not listed, lower case included, gives "Undefined".
std::string variableTypeName(char letter) {
    switch (letter) {
    case 'S':
        return "String";
    case 'I':
        return "Integer";
    case 'C':
        return "Currency";
    case 'P':
        return "Decimal";
    case 'B':
        return "Boolean";
    case 'D':
        return "Date";
    default:
        return "Undefined";
    }
}

// Two spaces for each run level beyond the first: serial 3 gives 4 spaces, and serial 1, 0 or a
// negative serial gives none.
std::string DebuggerSession::indent(std::int32_t serial) const {
    return std::string(static_cast<std::size_t>(serial > 1 ? 2 * (serial - 1) : 0), ' ');
}

void DebuggerSession::started(int testRunMode) {
    view_.show(DebuggerView::Style::Run,
               testRunMode == 1 ? "Test run of one page started." : "Test run started.");
}

void DebuggerSession::stopped() {
    view_.show(DebuggerView::Style::Run, "Test run ended.");
}

// Kind 4 shows a "---" separator, 2 a LastError line, 0 a line marked "-" and 3 a line in Comment
// style. Every other kind is shown as an executed line marked ">", so the markers still tell these
// lines apart in text mode.
void DebuggerSession::addAction(std::int32_t serial, const char* line, std::int32_t kind) {
    switch (kind) {
    case 4:
        view_.show(DebuggerView::Style::Run, "---");
        return;
    case 2:
        view_.show(DebuggerView::Style::Error, "[LastError] " + text(line));
        return;
    case 0:
        view_.show(DebuggerView::Style::Skipped, indent(serial) + "  - " + text(line));
        return;
    case 3:
        view_.show(DebuggerView::Style::Comment, indent(serial) + "    " + text(line));
        return;
    default:
        view_.show(DebuggerView::Style::Executed, indent(serial) + "  > " + text(line));
        return;
    }
}

void DebuggerSession::actionStart(std::int32_t serial, const char* name, std::int32_t objectType,
                                  int actionSource) {
    std::string shown =
        indent(serial) + "run " + std::to_string(serial) + ": " + actionSourceName(actionSource);
    if (name && *name) shown += " \"" + text(name) + "\"";
    if (objectType == 25) shown += " of the page";
    view_.show(DebuggerView::Style::Run, shown);
}

void DebuggerSession::setVariable(std::int32_t kind, const char* name, const char* value,
                                  bool local, char typeLetter) {
    // Kind 3 clears every global. The view gets an empty name with deleted set, which
    // WindowDebuggerView takes as removing all global rows.
    if (kind == 3) {
        view_.show(DebuggerView::Style::Variable, "every global variable cleared");
        view_.variable({}, {}, {}, {}, true);
        return;
    }
    const std::string scope = local ? "local" : "global";
    const std::string type = variableTypeName(typeLetter);
    // Kinds 0, 1 and 2 are created, deleted and changed, and any other kind is still shown as
    // "reported". A deleted variable is shown without its value, for example "[x] (deleted, local,
    // Integer)".
    const bool deleted = kind == 1;
    static const char* const verbs[] = {"created", "deleted", "changed"};
    const char* verb = kind >= 0 && kind <= 2 ? verbs[kind] : "reported";
    view_.show(DebuggerView::Style::Variable, "[" + text(name) + "] " +
                                                  (deleted ? "" : "= \"" + text(value) + "\" ") +
                                                  "(" + verb + ", " + scope + ", " + type + ")");
    view_.variable(text(name), text(value), scope, type, deleted);
}

// Only codes 0, 3 and 4 have wording. Any other code shows its number, and only codes 0 and 4 use
// value.
void DebuggerSession::message(std::int32_t code, std::intptr_t value) {
    switch (code) {
    case 0:
        view_.show(DebuggerView::Style::Page, "page " + std::to_string(value) + " shows");
        return;
    case 3:
        view_.show(DebuggerView::Style::Page, "the window order changed");
        return;
    case 4:
        view_.show(DebuggerView::Style::Page,
                   value ? "an exclusive window opened" : "the exclusive window closed");
        return;
    default:
        view_.show(DebuggerView::Style::Page, "message " + std::to_string(code));
        return;
    }
}

int DebuggerSession::errorReport(const char* messageText, const char* runName, bool breakpoint,
                                 std::int32_t line, int actionSource) {
    std::string where = actionSourceName(actionSource);
    if (runName && *runName) where += " \"" + text(runName) + "\"";
    const std::string question = (breakpoint ? "Break point in " : "Error in ") + where +
                                 ", line " + std::to_string(line) + ": " + text(messageText);
    view_.show(DebuggerView::Style::Error, question);
    return view_.ask(question);
}

} // namespace tomelet::debugger
