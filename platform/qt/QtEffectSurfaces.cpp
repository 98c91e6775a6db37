#include "platform/qt/QtEffectSurfaces.h"

namespace tomelet {

QtEffectImage::QtEffectImage(const QImage& image)
    : image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    view_ = {image_.width(), image_.height(), std::int32_t(image_.bytesPerLine()),
             reinterpret_cast<const std::uint32_t*>(image_.constBits())};
}

QtEffectTarget::QtEffectTarget(QImage& image, Presenter presented)
    : image_(image), presented_(std::move(presented)) {
    if (image_.format() != QImage::Format_ARGB32_Premultiplied)
        image_.convertTo(QImage::Format_ARGB32_Premultiplied);
    target_ = {image_.width(),
               image_.height(),
               std::int32_t(image_.bytesPerLine()),
               reinterpret_cast<std::uint32_t*>(image_.bits()),
               present,
               this};
}

void QtEffectTarget::present(TomeletTarget* target, std::int32_t left, std::int32_t top,
                             std::int32_t right, std::int32_t bottom) {
    auto* self = static_cast<QtEffectTarget*>(target->context);
    // A plug-in's rectangle is its own word: only what lies on the image is shown.
    const QRect changed =
        QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(self->image_.rect());
    if (!changed.isEmpty() && self->presented_) self->presented_(changed);
}

} // namespace tomelet
