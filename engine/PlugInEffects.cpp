/*
 * Lists the effects that plug-in groups registered and draws one through its plug-in. RenderEffect
 * looks the effect up by name and refuses when the group has no plug-in or has crashed, when the
 * new image or the target is null, or when no render entry was found. Otherwise it calls the
 * extended entry if there is one, else the plain entry, inside callForeignCode; a fault is
 * reported and counts as not drawn.
 */
#include "engine/LoadedPlugIn.h"
#include "engine/PlugIns.h"
#include "platform/ForeignCall.h"

#include <cstdlib>

namespace tomelet {

// Groups with no plug-in are skipped; one Effect is listed per EffectRec, in registry order.
std::vector<PlugIns::Effect> PlugIns::effects() const {
    std::vector<Effect> found;
    for (const auto& group : registry().groups()) {
        if (!group->plugIn) continue;
        for (const EffectRec& effect : group->effects)
            found.push_back({effect.name, effect.id, group->name});
    }
    return found;
}

bool PlugIns::RenderEffect(std::string_view effectName, const EffectDrawing& drawing) {
    const EffectLookup found = registry().FindEffect(effectName);
    // oldImage may be null, because only the extended entry receives it.
    if (!found || !found.group->plugIn || drawing.newImage == nullptr || drawing.target == nullptr)
        return false;
    const std::shared_ptr<LoadedPlugIn> plugIn = found.group->plugIn;
    const PlugInEntryPoints& entries = plugIn->entries;
    if (plugIn->crash || (entries.renderEffectEx == nullptr && entries.renderEffect == nullptr))
        return false;
    const auto effect = std::int32_t(found.effect->id);
    // The C entries take the images and the target as integers that hold their addresses.
    const auto handle = [](const void* pointer) {
        return reinterpret_cast<std::intptr_t>(pointer);
    };
    char* const parameter = allocatePlugInText(drawing.parameter);
    unsigned char rendered = 0;
    const std::optional<ForeignFault> fault = callForeignCode([&] {
        if (entries.renderEffectEx != nullptr)
            rendered =
                entries.renderEffectEx(effect, handle(drawing.oldImage), handle(drawing.newImage),
                                       handle(drawing.target), drawing.left, drawing.top,
                                       drawing.right, drawing.bottom, drawing.pageStep, parameter);
        else
            rendered = entries.renderEffect(effect, handle(drawing.newImage),
                                            handle(drawing.target), drawing.left, drawing.top,
                                            drawing.right, drawing.bottom, parameter);
    });
    // Freed whether or not the call faulted.
    std::free(parameter);
    if (fault) {
        reportFault(found.group->name, *plugIn, *fault, "its effect " + found.effect->name);
        return false;
    }
    return rendered != 0;
}

} // namespace tomelet
