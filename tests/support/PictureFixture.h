#pragma once

#include "objects/pictures/TTomeletPicture.h"
#include "tests/support/ShapeFixture.h"

#include <QImage>
#include <string>
#include <utility>
#include <vector>

namespace tomelet::testing {

using ObjectKeys = std::vector<std::pair<PublicationKey, std::string>>;

inline constexpr Colour PictureFill = 0xC08040; // a mid blue

// Pictures on the white page of the shape tests, from picture files written for the test:
// "quadrants.png" (40 x 30: red, yellow, blue and cyan quarters, a magenta square in the
// middle; its bottom-left pixel is blue) and "alpha.png" (40 x 30 red, clear at the left edge
// and opaque at the right).
class PictureFixture : public ShapeFixture {
protected:
    PictureFixture() {
        QImage quadrants(40, 30, QImage::Format_RGB32);
        quadrants.fill(Qt::red);
        QPainter painter(&quadrants);
        painter.fillRect(20, 0, 20, 15, Qt::yellow);
        painter.fillRect(0, 15, 20, 15, Qt::blue);
        painter.fillRect(20, 15, 20, 15, Qt::darkCyan);
        painter.fillRect(15, 10, 10, 10, Qt::magenta);
        painter.end();
        savePicture("quadrants.png", quadrants);

        QImage alpha(40, 30, QImage::Format_ARGB32);
        for (int x = 0; x < alpha.width(); ++x)
            for (int y = 0; y < alpha.height(); ++y)
                alpha.setPixelColor(x, y, QColor(255, 0, 0, x * 255 / (alpha.width() - 1)));
        savePicture("alpha.png", alpha);
    }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    void savePicture(const std::string& name, const QImage& image) const {
        ASSERT_TRUE(image.save(QString::fromStdString(file(name)), "PNG")) << name;
    }

    // A picture with a one-pixel black border over the fill colour, made as loading makes it.
    TTomeletPicture& picture(QRect geometry, const std::string& fileName,
                             const ObjectKeys& keys = {}, int fillPattern = ObjectLook::SolidFill,
                             int pageIndex = 1) {
        ObjectDefinition made = definition(ObjectType::Picture, "Picture", geometry);
        made.fillColour = PictureFill;
        made.fillPattern = fillPattern;
        made.lineWidth = 1;
        made.lineColour = 0;
        if (!fileName.empty()) addKey(made, PublicationKey::FileName, file(fileName));
        for (const auto& [key, value] : keys)
            addKey(made, key, value);
        return create<TTomeletPicture>(made, pageIndex);
    }

    // Page display tells the objects of a page that becomes current and shows.
    static void showPage(TTomeletObj& object) {
        object.ObjPageEnter();
        object.ObjRepaint(std::nullopt);
    }

    TemporaryFolder folder_;
};

} // namespace tomelet::testing
