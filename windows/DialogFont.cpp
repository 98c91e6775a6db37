/*
 * Turns the publication's custom font settings into a QFont. The code-page name becomes UTF-8, and
 * the point size becomes pixels at 96 dots per inch.
 */
#include "windows/DialogFont.h"

#include "package/PublicationModel.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>

namespace tomelet {
namespace {

// These are bits of customFontStyle, each setting one attribute: 3 is bold italic, and 12 is
// underline with strike-out.
constexpr int StyleBold = 1;
constexpr int StyleItalic = 2;
constexpr int StyleUnderline = 4;
constexpr int StyleStrikeOut = 8;
constexpr double PixelsPerPoint = 96.0 / 72.0;

} // namespace

QFont dialogFont(const PublicationSettings& settings) {
    QFont font(QString::fromStdString(toUtf8(settings.customFontName)));
    // The pixel size is rounded and at least 1: 9 points give lround(12.0) = 12 pixels, and 0
    // points give 1.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(settings.customFontSize * PixelsPerPoint))));
    const int style = settings.customFontStyle;
    font.setBold((style & StyleBold) != 0);
    font.setItalic((style & StyleItalic) != 0);
    font.setUnderline((style & StyleUnderline) != 0);
    font.setStrikeOut((style & StyleStrikeOut) != 0);
    return font;
}

} // namespace tomelet
