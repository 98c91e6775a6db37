#pragma once

#include "imaging/Region.h"

#include <QImage>
#include <QPoint>

namespace tomelet {

// The pixels of `image` that are not fully clear, however faint, placed at `offset`.
Region paintedPixels(const QImage& image, QPoint offset = {});

} // namespace tomelet
