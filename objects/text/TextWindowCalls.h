#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A TextWindow line of a script, with its arguments as written.
struct TextWindowCall {
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string file;
    std::string options;
};

// The TextWindow lines of `script` that name a file, in script order.
std::vector<TextWindowCall> textWindowCalls(std::string_view script);

} // namespace tomelet
