#pragma once

#include "objects/buttons/TTomeletButton.h"
#include "package/imagecache/ImageCache.h"

#include <QImage>
#include <string>

namespace tomelet {

// Where a push button's pictures come from.
enum class TTomeletButtonImageStyles { tlbsNone, tlbsLibrary, tlbsIndividual };

// A push button: a caption with an optional picture for its up, hover and down looks, a
// bevel or the desktop's theme, and a right-click script.
class TTomeletPushBtn : public TTomeletButton {
public:
    TTomeletPushBtn(QWidget* parent, ObjectEnvironment& environment);

    TTomeletBtnStyles ButtonStyle() const override;

    TTomeletButtonImageStyles ImageStyle() const { return imageStyle_; }
    const std::string& LibImage() const { return libImage_; }
    const std::string& UpImage() const { return upImage_; }
    const std::string& OverImage() const { return overImage_; }
    const std::string& DownImage() const { return downImage_; }
    // SetObjectFileName: the strip for image style 1, the up image for style 2. False (and
    // nothing changes) for a button without images.
    bool setImageFile(const std::string& file);
    // The file GetObjectInfo "FileName" reports: the one setImageFile sets.
    std::string imageFile() const;
    std::string scriptFileName() const override { return imageFile(); }
    // A button without images keeps having none, which is no error.
    bool setScriptFileName(const std::string& file) override {
        setImageFile(file);
        return true;
    }

    bool OverlayText() const { return overlayText_; }
    bool DepressEffect() const { return depressEffect_; }
    int BevelWidth() const { return bevelWidth_; }
    const std::string& RClickAction() const { return rightClickAction_; }

    void setUseXPTheme(bool use) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    bool paintsFrame() const override { return !themed(); }
    void paintContent(QPainter& painter) override;
    void rightClicked() override;
    void mouseEntered() override;
    void mouseLeft() override;

private:
    // The picture for the current state, its transparent pixels cleared; null for none.
    QImage currentPicture() const;
    QImage loadPicture(const std::string& file, Colour transparentColour) const;
    // Whether hovering shows something of its own: a strip, an over image or the theme.
    bool hasHoverLook() const;

    TTomeletButtonImageStyles imageStyle_ = TTomeletButtonImageStyles::tlbsNone;
    std::string libImage_;
    std::string upImage_;
    std::string overImage_;
    std::string downImage_;
    Colour upTransparentColour_ = RegionColour::Own;
    Colour overTransparentColour_ = RegionColour::Own;
    Colour downTransparentColour_ = RegionColour::Own;
    bool overlayText_ = false;
    bool depressEffect_ = true;
    int bevelWidth_ = 2;
    std::string rightClickAction_;
};

} // namespace tomelet
