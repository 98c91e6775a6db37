#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The words of a parameter text as a program written for Windows reads its command line:
// blanks separate words, double quotes group blanks into a word, and backslashes are literal
// except before a quote (2n backslashes and a quote: n backslashes, the quote groups; 2n + 1:
// n backslashes and a literal quote). Publications write parameters that way.
std::vector<std::string> splitCommandLineWords(std::string_view text);

} // namespace tomelet
