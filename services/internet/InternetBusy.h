#pragma once

namespace tomelet {

// The publication's marks for a transfer or a mail under way: one network action at a time.
struct InternetBusy {
    bool internet = false;
    bool mail = false;

    bool any() const { return internet || mail; }
};

// Sets a busy mark for its scope.
class BusyMark {
public:
    explicit BusyMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~BusyMark() { mark_ = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    bool& mark_;
};

} // namespace tomelet
