#pragma once

#include "package/PublicationValues.h"
#include "package/imagecache/ImageCache.h"

#include <QImage>
#include <optional>
#include <string>

namespace tomelet {

// How an object shows a picture of the image cache.
struct PictureRequest {
    std::string file;
    // The size it is shown at, so a large picture is decoded no larger; the picture's own
    // size by default.
    ShownSize shownAt;
    // Drawn clear (RegionColour::Own, a colour, or RegionColour::None).
    Colour transparentColour = RegionColour::None;
    // Every pixel drawn, whatever the picture's own transparency.
    bool opaque = false;

    bool operator==(const PictureRequest&) const = default;
};

// The picture an object shows, held in the image cache while it shows it, so every object
// showing the same picture shares one decoded copy that no other picture can evict. A picture
// that cannot be decoded is remembered as such, so it is not read again at every paint.
class HeldPicture {
public:
    explicit HeldPicture(ImageCache& images) : images_(images) {}
    ~HeldPicture() { release(); }
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    // The picture `request` asks for; a null image when it cannot be decoded. What is held for
    // another request is let go once the new picture is held.
    const QImage& hold(const PictureRequest& request);
    // Lets the picture go; the next hold asks the cache again.
    void release();

private:
    ImageCache& images_;
    std::optional<PictureRequest> request_;
    const Bitmap* bitmap_ = nullptr;
    QImage image_;
};

} // namespace tomelet
