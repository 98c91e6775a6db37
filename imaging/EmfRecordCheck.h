#pragma once

#include "imaging/MetafileCanvas.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tomelet {

// An EMF file checked record by record, as libemf2svg gets it: a copy that ends with its EOF
// record, names its frame as its bounds and carries no description.
struct EmfPreparation {
    std::string bytes; // up to EOF, then zeros that are not part of it
    std::size_t length = 0;
    MetafileFrame frame; // in the SVG's units
    int svgWidth = 0;
    int svgHeight = 0;
    MetafileWork work;
};

// Checks every record and prepares the copy; throws PictureDecodeError for a file that is
// not sound.
EmfPreparation prepareEmf(std::string_view bytes);

} // namespace tomelet
