#pragma once

namespace tomelet {

class EffectFrames;

// The built-in effects, frame by frame. Each ends with the new image completely shown.

// SlidingEffects.cpp: reveals that sweep across the area.
void wipeLeft(EffectFrames& frames);
void wipeRight(EffectFrames& frames);
void wipeUp(EffectFrames& frames);
void wipeDown(EffectFrames& frames);
void slideLeft(EffectFrames& frames);
void slideRight(EffectFrames& frames);
void slideUp(EffectFrames& frames);
void slideDown(EffectFrames& frames);

// ShapeEffects.cpp: reveals through shapes that grow from the centre or the edges.
void explode(EffectFrames& frames);
void implode(EffectFrames& frames);
void grow(EffectFrames& frames);
void circle(EffectFrames& frames);
void splitHorizontal(EffectFrames& frames);
void splitVertical(EffectFrames& frames);
void weaveHorizontal(EffectFrames& frames);
void weaveVertical(EffectFrames& frames);

// PatternEffects.cpp: cells, pixel patterns and opacity.
void blocks(EffectFrames& frames);
void checkerboard(EffectFrames& frames);
void dissolve(EffectFrames& frames);
void blockDissolve(EffectFrames& frames);
void fade(EffectFrames& frames);

// PageTurnEffect.cpp
void pageTurn(EffectFrames& frames);

} // namespace tomelet
