#pragma once

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// PictureMagnify: the picture's zoom factor becomes the percent's absolute value, at least 10
// (a percent that does not read counts as 0). Objects of other classes take no notice.
void pictureMagnify(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
