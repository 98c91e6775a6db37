#pragma once

#include <QFont>

namespace tomelet {

struct PublicationSettings;

// The font every dialog of the player applies to itself before it measures anything: the
// publication's CUSTOMFONT* settings, which default to Arial 9 points bold. Sizes are
// points of a 96-dot-per-inch display, as the publication's author saw them.
QFont dialogFont(const PublicationSettings& settings);

} // namespace tomelet
