#pragma once

#include <string>

namespace tomelet {

// The system clipboard's plain text, in the code page.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empty when the clipboard holds no text.
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

} // namespace tomelet
