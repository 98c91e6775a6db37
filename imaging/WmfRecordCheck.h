#pragma once

#include "imaging/MetafileCanvas.h"

#include <string>
#include <string_view>

namespace tomelet {

// A WMF file checked record by record, as the player gets it: a copy whose header tells the
// true largest record and object count and that ends with its EOF record.
struct WmfPreparation {
    std::string bytes;
    MetafileFrame frame;
    MetafileWork work;
};

// Checks every record and prepares the copy; throws PictureDecodeError for a file that is
// not sound.
WmfPreparation prepareWmf(std::string_view bytes);

} // namespace tomelet
