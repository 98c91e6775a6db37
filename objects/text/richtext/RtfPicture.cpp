/*
 * Collects and decodes one RTF picture. The reader hands applyWord the picture's control words,
 * which set its kind, intended size and scale, and feeds the data through addHexDigits or
 * addBinary. When the group ends, decode turns the bytes into a QImage: it picks a decoder by kind
 * and refuses pictures over a pixel budget. displaySize then gives the size to show it at.
 */
#include "objects/text/richtext/RtfPicture.h"

#include "imaging/DibReader.h"
#include "imaging/LoadPicture.h"
#include "imaging/PictureFormatDecoder.h"
#include "objects/text/richtext/RtfUnits.h"
#include "platform/qt/QtBitmap.h"

#include <algorithm>

namespace tomelet {
namespace {

// Any character that is not a hex digit gives -1, so spaces and line breaks inside the hex data
// are skipped.
int nibble(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

// A picture shown larger than this many pixels a side is shown at this size.
constexpr double MaximumShownPixels = 16384;

} // namespace

bool RtfPicture::applyWord(const RtfToken& token) {
    const std::string_view word = token.text;
    const int value = token.parameter;
    if (word == "pngblip") {
        kind_ = Kind::Png;
    } else if (word == "jpegblip") {
        kind_ = Kind::Jpeg;
    } else if (word == "wmetafile") {
        kind_ = Kind::WindowsMetafile;
    } else if (word == "emfblip") {
        kind_ = Kind::EnhancedMetafile;
    } else if (word == "dibitmap") {
        kind_ = Kind::Dib;
    } else if (word == "wbitmap" || word == "macpict" || word == "pmmetafile") {
        kind_ = Kind::Unsupported;
    } else if (word == "picwgoal") {
        goalWidth_ = value;
    } else if (word == "pichgoal") {
        goalHeight_ = value;
    } else if (word == "picscalex") {
        // Percentages, held to 1..10000 so the shown size stays positive.
        scaleX_ = std::clamp(value, 1, 10000);
    } else if (word == "picscaley") {
        scaleY_ = std::clamp(value, 1, 10000);
    } else {
        // These words carry sizes or tags the decoding does not use; returning true still marks
        // them as picture words, so they go no further.
        return word == "picw" || word == "pich" || word == "bliptag" || word == "picbmp" ||
               word == "picbpp";
    }
    return true;
}

void RtfPicture::addHexDigits(std::string_view text) {
    for (const char character : text) {
        const int value = nibble(character);
        if (value < 0) continue;
        // A digit waits in pendingNibble_ until its partner arrives, even from a later call, so
        // "4" and then "1" still make the byte 0x41; an odd last digit is never added.
        if (pendingNibble_ < 0) {
            pendingNibble_ = value;
        } else {
            bytes_ += char(pendingNibble_ * 16 + value);
            pendingNibble_ = -1;
        }
    }
}

void RtfPicture::addBinary(std::string_view bytes) {
    bytes_.append(bytes);
}

QImage RtfPicture::decodeAs(std::string_view nameHint, qint64 pixelBudget) const {
    const PictureInfoResult info = readPictureInfo(bytes_, nameHint);
    // The size is read from the header first, so an oversized picture is refused before it is
    // decoded; when the header cannot be read, a full decode is still tried.
    if (info.succeeded() && qint64(info.info.width) * info.info.height > pixelBudget)
        return toQImage(builtInBitmap());
    return toQImage(loadPicture(bytes_, nameHint).picture.bitmap());
}

QImage RtfPicture::decode(qint64 pixelBudget) const {
    switch (kind_) {
    case Kind::Unsupported:
        return {};
    case Kind::Dib:
        try {
            // Device-independent bitmaps get the same budget check through their own reader, and a
            // decoding error gives the broken-picture sign instead of leaving the reader.
            if (const PictureInfo info = readDibInfo(bytes_, {});
                qint64(info.width) * info.height > pixelBudget)
                return toQImage(builtInBitmap());
            return toQImage(decodeDib(bytes_, {}));
        } catch (const PictureDecodeError&) {
            return toQImage(builtInBitmap());
        }
    case Kind::WindowsMetafile:
        return decodeAs(".wmf", pixelBudget);
    case Kind::EnhancedMetafile:
        return decodeAs(".emf", pixelBudget);
    case Kind::Png:
        return decodeAs(".png", pixelBudget);
    case Kind::Jpeg:
        return decodeAs(".jpg", pixelBudget);
    case Kind::Unknown:
        break;
    }
    // Without a kind word, the bytes are decoded with no name hint.
    return decodeAs({}, pixelBudget);
}

QSizeF RtfPicture::displaySize(const QImage& image) const {
    // A goal size in twips takes precedence over the image's own size, and a null image gives 0. A
    // scale of 50 halves the size, and each side is capped at MaximumShownPixels.
    const double width = goalWidth_ > 0 ? pixelsFromTwips(goalWidth_) : image.width();
    const double height = goalHeight_ > 0 ? pixelsFromTwips(goalHeight_) : image.height();
    return {std::min(width * scaleX_ / 100.0, MaximumShownPixels),
            std::min(height * scaleY_ / 100.0, MaximumShownPixels)};
}

} // namespace tomelet
