/*
 * Maps the GIFPlay and GIFStop commands to an animator's play and stop through a table of rows,
 * which animatorCommands exposes as one shared command family.
 */
#include "objects/movement/AnimatorCommands.h"

#include "engine/CommandCall.h"
#include "engine/IntegerArgument.h"
#include "objects/movement/TTomeletAnimator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tomelet {
namespace {

// GIFPlay counts loops by the size of the number; what does not read plays endlessly.
int loopsArgument(const std::string& text) {
    // A negative count plays as many loops as a positive one: -3 and 3 both give 3. Counts past
    // int are capped at its maximum.
    const std::int64_t loops = std::llabs(std::int64_t{integerArgument(text)});
    return int(std::min<std::int64_t>(loops, std::numeric_limits<int>::max()));
}

constexpr ObjectCommandRow<TTomeletAnimator> AnimatorRows[] = {
    {CommandId::GIFPlay,
     [](CommandCall& call, TTomeletAnimator& animator) {
         // The loop count is the third argument.
         animator.play(loopsArgument(call.arguments[2]));
     }},
    {CommandId::GIFStop, [](CommandCall&, TTomeletAnimator& animator) { animator.stop(); }},
};

} // namespace

const ObjectCommandFamily& animatorCommands() {
    static constexpr ObjectCommandFamily family = familyOf<AnimatorRows>();
    return family;
}

} // namespace tomelet
