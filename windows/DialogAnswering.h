#pragma once

#include <QString>

namespace tomelet {

// Whether somebody can answer a modal dialog. On a headless display nobody can, and a dialog
// there would wait for ever: the dialogs then print what they would have asked to standard
// error and answer as Escape would. Tests that answer the dialogs with synthesised input
// turn `answeredByTest` on, so the real dialogs open on the headless display too.
bool dialogsCanBeAnswered();
void setDialogsAnsweredByTest(bool answeredByTest);

// The dialog nobody can answer, on standard error: its title, its text and what it answers.
void reportUnansweredDialog(const QString& title, const QString& text, const char* answer);

} // namespace tomelet
