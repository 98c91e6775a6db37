/*
 * Prints each event as a line and ignores variable updates. For a question it prompts, then maps
 * the reply's first character: s to 1, a to 3, and anything else, an empty line or the end of
 * input to 0.
 */
#include "tools/debugger/TextDebuggerView.h"

#include <istream>
#include <ostream>

namespace tomelet::debugger {

void TextDebuggerView::show(Style, const std::string& text) {
    output_ << text << std::endl;
}

int TextDebuggerView::ask(const std::string&) {
    output_ << "continue (c), stop this run (s) or stop everything (a)? " << std::endl;
    std::string answer;
    if (!std::getline(input_, answer)) return 0;
    const char choice = answer.empty() ? 'c' : answer.front();
    if (choice == 's' || choice == 'S') return 1;
    if (choice == 'a' || choice == 'A') return 3;
    return 0;
}

} // namespace tomelet::debugger
