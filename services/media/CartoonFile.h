#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A cartoon animation file: a small header, then one picture (in any format the picture
// loader reads) holding the frames side by side from left to right.
struct CartoonFile {
    int frames = 0;
    // The picture's bytes, within the file's bytes.
    std::string_view picture;
};

// Reads the header of `bytes`; none with `error` set when the signature, the picture's
// offset or the frame count is not that of a cartoon.
std::optional<CartoonFile> readCartoonFile(std::string_view bytes, std::string& error);

// Each frame's width in a picture `pictureWidth` wide; 0 when the picture is narrower than
// its frame count.
int cartoonFrameWidth(int pictureWidth, int frames);

// The frames of a cartoon, each with its outline: the picture's transparent colour (its
// bottom-left pixel) made transparent, unless the picture has transparency of its own. None
// with `error` set when the file or its picture cannot be read.
std::optional<std::vector<Bitmap>> loadCartoonFrames(std::string_view bytes, std::string& error);

} // namespace tomelet
