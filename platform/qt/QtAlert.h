#pragma once

#include <string_view>

namespace tomelet {

// An alert with one button, for the start-up failures that come before any publication
// dialog exists. Texts are in the code page; "\n" separates lines. On a headless display
// nobody can answer it: the title and text go to standard error and it returns at once, as
// if Escape had been pressed.
void showAlert(std::string_view title, std::string_view text, std::string_view buttonCaption);

} // namespace tomelet
