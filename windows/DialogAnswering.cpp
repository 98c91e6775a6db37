/*
 * Keeps one process-wide switch that lets tests open real dialogs on a headless display, and
 * writes to standard error each dialog that nobody could answer.
 */
#include "windows/DialogAnswering.h"

#include "platform/qt/QtApplication.h"

#include <iostream>

namespace tomelet {
namespace {

// Off until a test turns it on, so a headless display answers every dialog as Escape would.
bool answeredByTest_ = false;

} // namespace

bool dialogsCanBeAnswered() {
    return answeredByTest_ || !isHeadlessDisplay();
}

void setDialogsAnsweredByTest(bool answeredByTest) {
    answeredByTest_ = answeredByTest;
}

void reportUnansweredDialog(const QString& title, const QString& text, const char* answer) {
    std::cerr << title.toStdString() << ": " << text.toStdString()
              << " (no one can answer on a headless display: " << answer << ")" << std::endl;
}

} // namespace tomelet
