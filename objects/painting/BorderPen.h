#pragma once

#include "objects/core/ObjectLook.h"

#include <QPen>
#include <QVector>

namespace tomelet {

// Dash and gap lengths in line widths for the dashed border styles; empty for the others.
QVector<qreal> borderDashPattern(TTomeletPenStyle style);

// The pen that outlines a shape: `width` pixels in the border colour, dashed for the dashed
// styles and solid for every other (raised and sunken have no bevel on a curve).
QPen shapeOutlinePen(const ObjectLook& look, int width);

// Whether a shape draws its outline at all.
bool drawsOutline(const ObjectLook& look);

} // namespace tomelet
