#pragma once

#include "platform/Clipboard.h"

#include <string>

namespace tomelet {

// The system clipboard's plain text, in the code page. Needs the application object.
class QtClipboard final : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

} // namespace tomelet
