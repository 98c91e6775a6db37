#pragma once

#include "objects/core/ObjectDragging.h"
#include "objects/shapes/ShapeObject.h"
#include "package/imagecache/ImageCache.h"

#include <QPainterPath>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A closed figure through a list of points, or the opaque area of its picture; without either,
// a rectangle over the object. A picture is shown inside the figure. Only the figure takes the
// mouse, so hovering and clicks outside it reach what lies below.
class TTomeletPolygon : public ShapeObject {
public:
    TTomeletPolygon(QWidget* parent, ObjectEnvironment& environment);

    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;
    // Text in the POINTS= form; a new list replaces the old one.
    void setPoints(std::string_view text);
    const std::vector<QPoint>& points() const { return points_; }

    // The picture's file; it may show [variables].
    const std::string& ImageFile() const { return imageFile_; }
    void setImageFile(std::string file);
    // Take the figure from the picture's opaque area instead of the points.
    bool UseImageRgn() const { return useImageRegion_; }
    void setUseImageRgn(bool use);
    // The figure came from the picture.
    bool ImageRgnOK() const { return imageRegionOk_; }
    Colour TransColor() const { return transparentColour_; }
    void setTransColor(Colour colour);
    int Opacity() const { return opacity_; }
    ObjectDragging& dragging() { return dragging_; }
    // Clamped to 1..255.
    void setOpacity(int opacity);

    // SetObjectFileName and GetObjectInfo "FileName": the picture's file as written.
    std::string scriptFileName() const override { return imageFile_; }
    bool setScriptFileName(const std::string& file) override;

    void ObjPageEnter() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void drawShape(QPainter& painter, const ObjectLook& look) const override;
    void mouseEntered() override;
    void mouseLeft() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The figure through the points or from the picture; the object takes its size.
    void buildOutline();
    // The figure of the picture's opaque area; false when there is none.
    bool buildImageOutline();
    // The picture, its transparent colour cleared; null without one.
    QImage picture() const;

    std::vector<QPoint> points_;
    QPainterPath outline_;
    std::string imageFile_;
    bool useImageRegion_ = false;
    bool imageRegionOk_ = false;
    Colour transparentColour_ = RegionColour::Own;
    int opacity_ = 255;
    ObjectDragging dragging_{*this};
};

} // namespace tomelet
