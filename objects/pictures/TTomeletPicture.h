#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/pictures/HeldPicture.h"
#include "objects/pictures/PicturePlacement.h"

#include <optional>
#include <string>

class QMouseEvent;

namespace tomelet {

class TTomeletScrollBox;

// What examining a picture's file found.
struct PictureFileInfo {
    std::string resolvedName;
    bool exists = false;
    bool hasAlpha = false;
    QSize size{0, 0};
};

// A still picture in one of seven paint modes, zoomed, made see-through by a transparent colour
// or its own alpha, at an opacity. A picture larger than its object can show scroll bars or be
// dragged about with the mouse.
class TTomeletPicture : public TTomeletObj {
public:
    TTomeletPicture(QWidget* parent, ObjectEnvironment& environment);
    ~TTomeletPicture() override;

    // The file as given; it may show [variables]. A new name is examined when next needed.
    const std::string& ImageFile() const { return imageFile_; }
    void setImageFile(std::string file);
    TPicturePaintModes PaintMode() const { return paintMode_; }
    void setPaintMode(TPicturePaintModes mode);
    int ZoomFactor() const { return zoomFactor_; }
    // Its absolute value, at least 10 percent; the scroll positions keep their place in the
    // picture.
    void setZoomFactor(std::int32_t percent);
    bool Centered() const { return centered_; }
    void setCentered(bool centered);
    // RegionColour::None, RegionColour::Own (the bottom-left pixel's colour) or a colour.
    Colour TransColor() const { return transparentColour_; }
    void setTransColor(Colour colour);
    int Opacity() const { return opacity_; }
    // Clamped to 1..255.
    void setOpacity(int opacity);
    bool ResampleMode() const { return resample_; }
    void setResampleMode(bool smooth);
    bool ScrollBars() const { return scrollBars_; }
    void setScrollBars(bool scrollBars);
    bool MouseScrollable() const { return mouseScrollable_; }
    void setMouseScrollable(bool scrollable);
    const std::string& ClickAction() const { return clickAction_; }
    const std::string& RClickAction() const { return rightClickAction_; }

    // The examined file.
    bool FileExists() const { return examined().exists; }
    bool HasAlphaMask() const { return examined().hasAlpha; }
    int ImageWidth() const { return examined().size.width(); }
    int ImageHeight() const { return examined().size.height(); }
    // Between the page's being shown and its being left.
    bool Showing() const { return showing_; }
    // Only while the page shows a normal-mode picture with scroll bars.
    TTomeletScrollBox* ScrollBox() const { return scrollBox_; }
    // How far a picture dragged with the mouse is moved left and up.
    QPoint panOffset() const { return pan_; }

    // The keys decide together whether the picture can move under the mouse.
    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;
    // A picture that moves under the mouse paints every pixel: it takes no hollow fill and no
    // see-through pattern.
    void setLook(const ObjectLook& look) override;
    std::string scriptFileName() const override { return imageFile_; }
    bool setScriptFileName(const std::string& file) override;
    // Examines the file again and asks the image cache afresh.
    void refreshByScript() override;
    void focusByScript() override;

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    void ObjPageLeave() override;
    void ObjPageEnter() override;
    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjLayout() override;

    // The scroll box's surface paints (its `exposed` part) and hears the mouse through these.
    void paintSurface(QPainter& painter, const QWidget& surface, const QRect& exposed);
    void pointerPressed(const QMouseEvent& event);
    void pointerMoved(const QMouseEvent& event);
    void pointerReleased(const QMouseEvent& event, bool inside, bool onSurface);

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void paintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseEntered() override;
    void mouseLeft() override;

private:
    const PictureFileInfo& examined() const;
    // Forgets the examined file and the pan, lets the held picture go and repaints.
    void reexamine();
    bool scrollBarsActive() const {
        return scrollBars_ && paintMode_ == TPicturePaintModes::pNormal;
    }
    bool pannable() const { return mouseScrollable_ || scrollBarsActive(); }
    // The client area less the border.
    QRect drawingArea() const;
    QSize zoomedPictureSize() const;
    // The size to decode the picture for when it is drawn at `shown`.
    ShownSize decodingSize(QSize shown) const;
    // The scroll box exists exactly while the page shows a picture that has scroll bars.
    void updateScrollBox();
    void layoutScrollBox();
    void updateScrollBoxFocus();
    void updateCursor();
    void clampPan();

    std::string imageFile_;
    TPicturePaintModes paintMode_ = TPicturePaintModes::pNormal;
    int zoomFactor_ = DefaultZoomFactor;
    bool centered_ = false;
    Colour transparentColour_ = RegionColour::None;
    int opacity_ = 255;
    bool resample_ = false;
    bool scrollBars_ = false;
    bool mouseScrollable_ = false;
    std::string clickAction_;
    std::string rightClickAction_;

    // While the definition's keys are read, the look is kept as it comes.
    bool applyingDefinition_ = false;
    mutable std::optional<PictureFileInfo> examined_;
    bool showing_ = false;
    QPoint pan_;
    QPoint panLimits_;
    // The last point of a drag, in screen coordinates, while the picture is dragged.
    std::optional<QPoint> dragPoint_;
    bool leftPressed_ = false;
    HeldPicture held_;
    TTomeletScrollBox* scrollBox_ = nullptr; // a child, owned by Qt
};

} // namespace tomelet
