/*
 * Reads the third call argument as an integer and hands it to a picture's setZoomFactor, which
 * applies the clamping.
 */
#include "objects/pictures/PictureCommands.h"

#include "engine/CommandCall.h"
#include "engine/IntegerArgument.h"
#include "objects/pictures/TTomeletPicture.h"

namespace tomelet {

void pictureMagnify(CommandCall& call, TTomeletObj& object) {
    if (auto* picture = dynamic_cast<TTomeletPicture*>(&object))
        picture->setZoomFactor(integerArgument(call.arguments[2]));
}

} // namespace tomelet
