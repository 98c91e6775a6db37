#pragma once

#include "pages/TransitionCall.h"

#include <functional>
#include <optional>
#include <string_view>

namespace tomelet {

// The built-in effects, by index; their names are the ones scripts and pages give.
inline constexpr int BuiltInEffectCount = 24;
std::string_view builtInEffectName(int index);
// The index of the built-in effect of that name (whole name, without case), if any.
std::optional<int> builtInEffectIndex(std::string_view name);

// Plays `call` on `target`: the built-in effect of that name, else the effect a plug-in
// registered under it, else the plain copy, also when the plug-in fails. Returns once the new
// content is completely shown. Nothing happens without a new image.
void PlayTransition(const TransitionCall& call, EffectTarget& target);

// Where effects that are not built in come from. Answers nothing when no plug-in registered
// the name; otherwise whether the plug-in drew the transition. When it is asked, the target's
// surface holds the old content in `call.area`; the surface and `call.newImage` are both
// QImage::Format_ARGB32_Premultiplied, 32-bit premultiplied 0xAARRGGBB words, so their pixels
// can be handed to a plug-in as they are, and `target.present` shows what it drew.
using PluginEffectRenderer =
    std::function<std::optional<bool>(const TransitionCall& call, EffectTarget& target)>;
// Installed once the plug-ins are loaded; an empty renderer takes them away again.
void setPluginEffectRenderer(PluginEffectRenderer renderer);

} // namespace tomelet
