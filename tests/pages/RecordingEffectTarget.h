#pragma once

#include "pages/TransitionCall.h"

#include <QImage>
#include <vector>

namespace tomelet::testing {

// An effect target that keeps every presented frame and every pause instead of sleeping.
class RecordingEffectTarget final : public EffectTarget {
public:
    explicit RecordingEffectTarget(QImage start) : surface_(std::move(start)) {}

    QImage& surface() override { return surface_; }
    void present(const QRect& changed) override {
        frames.push_back(surface_.copy());
        presented.push_back(changed);
    }
    void pause(int milliseconds) override { pauses.push_back(milliseconds); }

    std::vector<QImage> frames;
    std::vector<QRect> presented;
    std::vector<int> pauses;

private:
    QImage surface_;
};

} // namespace tomelet::testing
