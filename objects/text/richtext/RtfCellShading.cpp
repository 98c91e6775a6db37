/*
 * Reads a row definition's three cell shading words into an RtfCellShading and turns it into one
 * fill colour. The pattern colour is blended over the background by the shading amount, given in
 * hundredths of a percent.
 */
#include "objects/text/richtext/RtfCellShading.h"

#include "objects/text/richtext/RtfColourTable.h"

#include <algorithm>
#include <cmath>

namespace tomelet {
namespace {

constexpr int FullShading = 10000;

// Weighted mean of one channel, rounded to nearest: pattern 0, background 255 and shading 2500
// give (0·2500 + 255·7500) / 10000 = 191.25, so 191.
int mixed(int pattern, int background, int shading) {
    return int(std::lround((pattern * shading + background * (FullShading - shading)) /
                           double(FullShading)));
}

} // namespace

bool applyCellShadingWord(const RtfToken& token, RtfCellShading& shading) {
    if (token.is("clcbpat")) {
        shading.background = token.parameter;
    } else if (token.is("clcfpat")) {
        shading.pattern = token.parameter;
    } else if (token.is("clshdng")) {
        // Clamped to 0..10000 so the blend weights in mixed stay between the two colours.
        shading.shading = std::clamp(token.parameter, 0, FullShading);
    } else {
        return false;
    }
    return true;
}

std::optional<QColor> cellFill(const RtfCellShading& shading, const RtfColourTable& colours) {
    const std::optional<QColor> background = colours.colour(shading.background);
    if (shading.shading == 0) return background;
    // A percentage without colours is grey: the automatic pattern colour is black, the
    // automatic background white.
    const QColor pattern = colours.colour(shading.pattern).value_or(QColor(Qt::black));
    const QColor under = background.value_or(QColor(Qt::white));
    return QColor(mixed(pattern.red(), under.red(), shading.shading),
                  mixed(pattern.green(), under.green(), shading.shading),
                  mixed(pattern.blue(), under.blue(), shading.shading));
}

} // namespace tomelet
