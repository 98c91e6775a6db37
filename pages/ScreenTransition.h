#pragma once

#include "pages/TransitionCall.h"

#include <QImage>
#include <QRect>

class QWidget;

namespace tomelet {

// What the window of `host` shows in `area` (in the host's coordinates), everything drawn
// over the host included, rendered off screen.
QImage renderShownArea(QWidget& host, const QRect& area);

// Plays a transition on screen inside `area` of `host` (in the host's coordinates), from
// `oldImage` to `call.newImage`, both of the area's size; `call.area` is not used, and
// `call.clip` is taken relative to the area's top-left. A layer
// over the area, on top of everything in the host's window, shows each frame the moment it
// is drawn: it is painted and flushed to the window system synchronously, so Qt cannot merge
// frames, and the effect's own pauses pace them. Nothing else of the window paints meanwhile,
// as no events are handled. Returns once the layer is gone (also when the effect failed); the
// host then shows what it shows. Does nothing while the host is not visible.
void playTransitionOnScreen(QWidget& host, const QRect& area, const QImage& oldImage,
                            TransitionCall call);

} // namespace tomelet
