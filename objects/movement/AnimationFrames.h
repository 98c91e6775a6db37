#pragma once

#include <QImage>
#include <string_view>
#include <vector>

namespace tomelet {

// The pictures an animator shows in turn, each as it appears on screen (composed with the
// frames before it), with the time it stays.
struct AnimationFrames {
    std::vector<QImage> images;
    std::vector<int> delaysMilliseconds;

    bool empty() const { return images.empty(); }
    QSize size() const { return images.empty() ? QSize() : images.front().size(); }
};

// The frames of a GIF animation; any other picture is one still frame. Bytes that do not
// decode (truncated, corrupt, no picture at all) give no frames.
AnimationFrames decodeAnimationFrames(std::string_view bytes, std::string_view name);

} // namespace tomelet
