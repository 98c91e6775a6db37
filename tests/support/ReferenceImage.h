#pragma once

#include "BuildFolders.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace tomelet::testing {

// How far a channel of a rendered pixel may stray from the reference: text edges move a
// little between FreeType builds, shapes and colours do not.
inline constexpr int ReferenceChannelTolerance = 24;

inline bool updatingReferenceImages() {
    const char* value = std::getenv("TOMELET_UPDATE_REFERENCE_IMAGES");
    return value && std::string_view(value) == "1";
}

// Compares `image` with the reference picture <folder>/<name>.png, `folder` relative to the
// source tree. With TOMELET_UPDATE_REFERENCE_IMAGES=1 in the environment the reference is
// written instead, for a change of look made on purpose; look at the new pictures before
// committing them.
inline ::testing::AssertionResult matchesReference(const QImage& image, std::string_view folder,
                                                   const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(TOMELET_SOURCE_DIR) / folder / (name + ".png");
    const QImage rendered = image.convertToFormat(QImage::Format_RGB32);
    if (updatingReferenceImages()) {
        std::filesystem::create_directories(path.parent_path());
        if (!rendered.save(QString::fromStdString(path.string()), "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    const QImage reference(QString::fromStdString(path.string()));
    if (reference.isNull())
        return ::testing::AssertionFailure()
               << "no reference " << path
               << "; run with TOMELET_UPDATE_REFERENCE_IMAGES=1 to make it";
    const QImage expected = reference.convertToFormat(QImage::Format_RGB32);
    if (expected.size() != rendered.size())
        return ::testing::AssertionFailure()
               << name << ": size " << rendered.width() << "x" << rendered.height()
               << ", reference " << expected.width() << "x" << expected.height();
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb got = rendered.pixel(x, y);
            const QRgb want = expected.pixel(x, y);
            if (std::abs(qRed(got) - qRed(want)) > ReferenceChannelTolerance ||
                std::abs(qGreen(got) - qGreen(want)) > ReferenceChannelTolerance ||
                std::abs(qBlue(got) - qBlue(want)) > ReferenceChannelTolerance)
                return ::testing::AssertionFailure()
                       << name << ": pixel (" << x << "," << y << ") is "
                       << QColor(got).name().toStdString() << ", reference "
                       << QColor(want).name().toStdString();
        }
    return ::testing::AssertionSuccess();
}

} // namespace tomelet::testing
