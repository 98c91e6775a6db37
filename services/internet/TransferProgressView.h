#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tomelet {

// What the small progress window of downloads and mail shows.
struct TransferProgressTexts {
    std::string caption;
    // "|" breaks lines.
    std::string message;
    std::string cancelButton;
};

// The progress window as the transfer commands see it; closed when it goes.
class TransferProgressView {
public:
    virtual ~TransferProgressView() = default;
    // 0 to 100 moves the bar; a negative value hides it and shows minus that many bytes.
    virtual void showProgress(std::int64_t progress) = 0;
    // True once the user asked to cancel (the button or the close box).
    virtual bool cancelled() const = 0;
};

} // namespace tomelet
