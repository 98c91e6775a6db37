#pragma once

#include "objects/text/richtext/RtfTokenizer.h"

#include <QImage>
#include <QSizeF>
#include <string>
#include <string_view>

namespace tomelet {

// One "{\pict ...}" group as it is read: the kind of data, the sizes, and the bytes (hex
// digits or "\bin" data).
class RtfPicture {
public:
    // Applies a picture control word; false when `token` is none.
    bool applyWord(const RtfToken& token);
    void addHexDigits(std::string_view text);
    void addBinary(std::string_view bytes);

    // The decoded picture: a sign for a broken picture when the data cannot be decoded or
    // would hold more than `pixelBudget` pixels, null for kinds that are not pictures of their
    // own (device-dependent bitmaps, Mac and OS/2 pictures, which writers send as an
    // alternative beside a picture we read).
    QImage decode(qint64 pixelBudget) const;
    // The size the picture is shown at, in pixels: the intended size ("\picwgoal") scaled by
    // "\picscalex", else the picture's own.
    QSizeF displaySize(const QImage& image) const;

private:
    QImage decodeAs(std::string_view nameHint, qint64 pixelBudget) const;

    enum class Kind { Unknown, Png, Jpeg, WindowsMetafile, EnhancedMetafile, Dib, Unsupported };

    Kind kind_ = Kind::Unknown;
    int goalWidth_ = 0;
    int goalHeight_ = 0;
    int scaleX_ = 100;
    int scaleY_ = 100;
    std::string bytes_;
    int pendingNibble_ = -1;
};

} // namespace tomelet
