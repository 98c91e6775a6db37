#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <optional>
#include <string>

namespace tomelet {

// One transition: what is to appear where, with which effect.
struct TransitionCall {
    // Chosen by name; built-in names compare without case.
    std::string name;
    // Built-in effects read it as their speed; plug-in effects get it as it stands.
    std::string options;
    // Target page index minus the current one (negative going back); 0 for objects and pop-ups.
    int direction = 0;
    // Where the transition plays, in the coordinates of the target's surface.
    QRect area;
    // The new content of `area`, of the area's size.
    QImage newImage;
    // "Transparent" copies only inside it when there is one.
    std::optional<QRegion> clip;
};

// Where an effect draws: a surface that stands for the screen, and the way a drawn frame
// reaches the screen. The surface holds the old content of the area when the effect starts.
class EffectTarget {
public:
    virtual ~EffectTarget() = default;

    virtual QImage& surface() = 0;
    // `changed` of the surface is to be seen now, before the next frame is drawn.
    virtual void present(const QRect& changed) = 0;
    // The pause between two frames, which paces the effect.
    virtual void pause(int milliseconds) = 0;
};

} // namespace tomelet
