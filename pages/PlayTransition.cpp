/*
 * Plays a named page transition on an EffectTarget. PlayTransition first brings the target's
 * surface and the new image to premultiplied ARGB32, and the new image to the area's size. It then
 * looks the name up, without case, in a table of built-in effects and runs the match through
 * EffectFrames. Failing that, it asks the one process-wide plug-in renderer set by
 * setPluginEffectRenderer. The Transparent entry and every fallback go through clippedCopy, which
 * draws the new image straight into the surface and presents the area once.
 */
#include "pages/PlayTransition.h"

#include "pages/EffectAlgorithms.h"
#include "pages/EffectFrames.h"
#include "platform/CodePage.h"

#include <QPainter>
#include <array>

namespace tomelet {
namespace {

// Pairs the name scripts give with the function that plays it; an entry's position in the table is
// that effect's index.
struct BuiltInEffect {
    std::string_view name;
    void (*play)(EffectFrames& frames);
};

void plainCopy(EffectFrames& frames) {
    frames.plainCopy();
}

const std::array<BuiltInEffect, BuiltInEffectCount> builtInEffects = {{
    {"None", plainCopy},
    {"Dissolve", dissolve},
    {"Slide Left", slideLeft},
    {"Slide Right", slideRight},
    {"Slide Up", slideUp},
    {"Slide Down", slideDown},
    {"Explode", explode},
    {"Implode", implode},
    {"Weave Horizontal", weaveHorizontal},
    {"Weave Vertical", weaveVertical},
    {"Split Horizontal", splitHorizontal},
    {"Split Vertical", splitVertical},
    {"Wipe Left", wipeLeft},
    {"Wipe Right", wipeRight},
    {"Wipe Up", wipeUp},
    {"Wipe Down", wipeDown},
    {"Circle", circle},
    {"Grow", grow},
    {"Blocks", blocks},
    {"Checkerboard", checkerboard},
    {"Block Dissolve", blockDissolve},
    {"Fade", fade},
    // Plays only where it is given a clip region, so it is handled apart.
    {"Transparent", plainCopy},
    {"Page Turn", pageTurn},
}};
// Must stay the position of "Transparent" in builtInEffects; PlayTransition compares the looked-up
// index with it so that the table's plainCopy for that entry is never called.
constexpr int TransparentIndex = 22;

// A function-local static, so the renderer exists on first use whatever the order of static
// initialization; it is empty until one is set.
PluginEffectRenderer& pluginEffects() {
    static PluginEffectRenderer renderer;
    return renderer;
}

// Source composition replaces the old pixels, alpha included, instead of blending over them. The
// painter is scoped so that it has finished before present shows the area.
void clippedCopy(const TransitionCall& call, EffectTarget& target) {
    {
        QPainter painter(&target.surface());
        painter.setClipRect(call.area);
        if (call.clip) painter.setClipRegion(*call.clip, Qt::IntersectClip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(call.area.topLeft(), call.newImage);
    }
    target.present(call.area);
}

} // namespace

// at() throws std::out_of_range for an index outside 0..BuiltInEffectCount-1.
std::string_view builtInEffectName(int index) {
    return builtInEffects.at(std::size_t(index)).name;
}

// Linear search in table order; the first matching name wins.
std::optional<int> builtInEffectIndex(std::string_view name) {
    for (int index = 0; index < BuiltInEffectCount; ++index)
        if (equalsIgnoreCase(builtInEffects[std::size_t(index)].name, name)) return index;
    return std::nullopt;
}

void setPluginEffectRenderer(PluginEffectRenderer renderer) {
    pluginEffects() = std::move(renderer);
}

void PlayTransition(const TransitionCall& call, EffectTarget& target) {
    if (call.newImage.isNull()) return;
    QImage& surface = target.surface();
    constexpr QImage::Format Format = QImage::Format_ARGB32_Premultiplied;
    if (surface.format() != Format) surface.convertTo(Format);
    // A mismatched image is converted and cut to the area's size, then the call recurses once,
    // since the prepared copy matches. For example, a 300x200 image for a 200x200 area keeps its
    // left 200 columns.
    if (call.newImage.format() != Format || call.newImage.size() != call.area.size()) {
        TransitionCall prepared = call;
        prepared.newImage =
            call.newImage.convertToFormat(Format).copy(QRect(QPoint(0, 0), call.area.size()));
        return PlayTransition(prepared, target);
    }

    // The one place an effect is chosen: by its built-in name, else by a plug-in's.
    if (const std::optional<int> index = builtInEffectIndex(call.name)) {
        if (*index == TransparentIndex) return clippedCopy(call, target);
        EffectFrames frames(call, target);
        return builtInEffects[std::size_t(*index)].play(frames);
    }
    if (pluginEffects()) {
        const std::optional<bool> drawn = pluginEffects()(call, target);
        if (drawn.value_or(false)) return;
    }
    // The fallback keeps only the area and the new image, with the clip left empty, so the whole
    // area is copied.
    clippedCopy(TransitionCall{{}, {}, 0, call.area, call.newImage, std::nullopt}, target);
}

} // namespace tomelet
