/*
 * Reads a container's size script and margins from the publication, and keeps its docking area
 * inside its border and margins. A change to a margin or to the border width docks the children
 * again through alignChildren. On a resize, holderResized redocks and notifies the children. It
 * then runs the size script only when the new size differs from the one remembered since ObjInit.
 */
#include "objects/groups/TTomeletContainer.h"

#include "package/PublicationValues.h"

namespace tomelet {
namespace {
constexpr std::uint8_t ContainerResized = 5;
} // namespace

void TTomeletContainer::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::Action:
        sizeAction_ = value;
        return;
    case PublicationKey::VerticalMargin:
        // A margin that does not read as an integer counts as 0.
        setVertMargin(readIntegerValue(value).value_or(0));
        return;
    case PublicationKey::HorizontalMargin:
        setHorzMargin(readIntegerValue(value).value_or(0));
        return;
    default:
        TTomeletRepositor::applyClassKey(key, value);
    }
}

void TTomeletContainer::setVertMargin(int margin) {
    if (margin == vertMargin_) return;
    vertMargin_ = margin;
    alignChildren();
}

void TTomeletContainer::setHorzMargin(int margin) {
    if (margin == horzMargin_) return;
    horzMargin_ = margin;
    alignChildren();
}

void TTomeletContainer::setLook(const ObjectLook& look) {
    const int lineWidthBefore = this->look().lineWidth;
    TTomeletRepositor::setLook(look);
    // The border takes its width off the docking area.
    if (look.lineWidth != lineWidthBefore) alignChildren();
}

// Example: a 100x50 container with line width 2, vertical margin 5 and horizontal margin 3 gives
// (2,2) 96x46, then (2,7) 96x36, then (5,7) 90x36.
QRect TTomeletContainer::alignmentArea() const {
    QRect area = rect();
    const int line = look().lineWidth;
    if (line > 0) area.adjust(line, line, -line, -line);
    // Margins of zero or less leave the area as it is.
    if (vertMargin_ > 0) area.adjust(0, vertMargin_, 0, -vertMargin_);
    if (horzMargin_ > 0) area.adjust(horzMargin_, 0, -horzMargin_, 0);
    return area;
}

void TTomeletContainer::holderResized() {
    TTomeletRepositor::holderResized();
    forEachChild([](TTomeletObj& child) { child.ObjParentResized(); });
    // These early returns skip the update of rememberedSize_, so the next resize is compared with
    // the older size.
    if (!EnabledState() || environment().objectEventsSuppressed()) return;
    // Before ObjInit there is no remembered size, so no size script runs while loading. A size
    // equal to the remembered one runs nothing either.
    if (!rememberedSize_ || *rememberedSize_ == size()) return;
    rememberedSize_ = size();
    RunObjectAction(sizeAction_, ContainerResized, 0);
}

void TTomeletContainer::ObjInit() {
    TTomeletRepositor::ObjInit();
    rememberedSize_ = size();
}

void TTomeletContainer::mouseEntered() {
    if (EnabledState()) TTomeletRepositor::mouseEntered();
}

void TTomeletContainer::mouseLeft() {
    if (EnabledState()) TTomeletRepositor::mouseLeft();
}

} // namespace tomelet
