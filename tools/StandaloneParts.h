#pragma once

#include "package/PublicationModel.h"

namespace tomelet {

// The large parts of the player a publication uses, which a standalone program carries only
// when it does.
struct StandaloneParts {
    bool webEngine = false; // web browser or Flash objects
    bool media = false;     // media player objects, sound, video, cartoons, tones
};

StandaloneParts standalonePartsOf(const PublicationModel& model);

} // namespace tomelet
