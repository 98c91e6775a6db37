#pragma once

#include "platform/Clipboard.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tomelet {

// Without a window system there is no clipboard: it reads as holding no text, and a text
// written to it is reported as not stored rather than dropped unseen.
class HeadlessClipboard final : public Clipboard {
public:
    using FailureReport = std::function<void(std::string_view message)>;
    explicit HeadlessClipboard(FailureReport reportFailure)
        : reportFailure_(std::move(reportFailure)) {}

    std::string text() const override { return {}; }
    void setText(const std::string& text) override;

private:
    FailureReport reportFailure_;
};

} // namespace tomelet
