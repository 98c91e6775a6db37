#include "windows/DialogFont.h"

#include "package/PublicationModel.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>

namespace tomelet {
namespace {

constexpr int styleBold = 1;
constexpr int styleItalic = 2;
constexpr int styleUnderline = 4;
constexpr int styleStrikeOut = 8;
constexpr double pixelsPerPoint = 96.0 / 72.0;

} // namespace

QFont dialogFont(const PublicationSettings& settings) {
    QFont font(QString::fromStdString(toUtf8(settings.customFontName)));
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(settings.customFontSize * pixelsPerPoint))));
    const int style = settings.customFontStyle;
    font.setBold((style & styleBold) != 0);
    font.setItalic((style & styleItalic) != 0);
    font.setUnderline((style & styleUnderline) != 0);
    font.setStrikeOut((style & styleStrikeOut) != 0);
    return font;
}

} // namespace tomelet
