#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <tomelet/plugin.h>

namespace tomelet {

// A picture as a plug-in effect reads it: premultiplied 32-bit pixels, converted when the
// picture holds another format. The view lives as long as this object.
class QtEffectImage {
public:
    explicit QtEffectImage(const QImage& image);
    QtEffectImage(const QtEffectImage&) = delete;
    QtEffectImage& operator=(const QtEffectImage&) = delete;

    const TomeletImage* view() const { return &view_; }

private:
    QImage image_;
    TomeletImage view_{};
};

// Where a plug-in effect draws: `image` (premultiplied 32-bit, converted on construction
// when it is not), with each presented rectangle handed to `presented`, which shows it at
// once (a frame that waits for the next paint would be lost to the next one).
class QtEffectTarget {
public:
    using Presenter = std::function<void(const QRect& changed)>;
    QtEffectTarget(QImage& image, Presenter presented);
    QtEffectTarget(const QtEffectTarget&) = delete;
    QtEffectTarget& operator=(const QtEffectTarget&) = delete;

    TomeletTarget* target() { return &target_; }

private:
    static void present(TomeletTarget* target, std::int32_t left, std::int32_t top,
                        std::int32_t right, std::int32_t bottom);

    QImage& image_;
    Presenter presented_;
    TomeletTarget target_{};
};

} // namespace tomelet
