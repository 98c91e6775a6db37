#pragma once

#include "objects/movement/TTomeletAnimator.h"
#include "tests/support/GifWriter.h"
#include "tests/support/ManualObjectClock.h"
#include "tests/support/ShapeFixture.h"
#include "tests/support/TestFiles.h"

#include <QColor>
#include <initializer_list>
#include <string>
#include <utility>

namespace tomelet::testing {

// Pictures of 10 x 8 pixels in these colours, by palette index.
inline constexpr int GifWidth = 10;
inline constexpr int GifHeight = 8;
inline const QColor GifColours[] = {Qt::red, Qt::yellow, Qt::blue, Qt::black};

// Red, yellow and blue for 100, 200 and 300 ms: one loop lasts 600 ms.
inline GifSpec threeFrameGif() {
    return {GifWidth,
            GifHeight,
            {{255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {0, 0, 0}},
            {solidGifFrame(GifWidth, GifHeight, 0, 10), solidGifFrame(GifWidth, GifHeight, 1, 20),
             solidGifFrame(GifWidth, GifHeight, 2, 30)}};
}

// Animators on the white page over a green rectangle, their GIFs in a folder of their own and
// their time on a clock the test advances.
class AnimatorFixture : public ShapeFixture {
protected:
    using Keys = std::initializer_list<std::pair<PublicationKey, std::string>>;

    std::string saveGif(const std::string& name, const GifSpec& spec) {
        writeFile(folder_ / name, writeGif(spec));
        return (folder_ / name).string();
    }

    // An animator of the three-frame GIF at (20, 20) unless the keys name another file.
    TTomeletAnimator& animator(Keys keys = {}, QRect geometry = {20, 20, 50, 40}) {
        ObjectDefinition made = definition(ObjectType::Animator, "Anim", geometry);
        addKey(made, PublicationKey::FileName, saveGif("three.gif", threeFrameGif()));
        for (const auto& [key, value] : keys)
            addKey(made, key, value);
        auto& created = create<TTomeletAnimator>(made);
        created.setObjectClock(clock_);
        return created;
    }

    // The page became current and shows, as page display tells its objects.
    static void showPage(TTomeletObj& object) {
        object.ObjPageEnter();
        object.ObjRepaint(std::nullopt);
    }

    // The colour the page shows in the middle of the animator's picture.
    QColor shownColour(const TTomeletAnimator& shown) {
        return QColor(render().pixel(shown.geometry().center()));
    }

    TemporaryFolder folder_;
    ManualObjectClock clock_;
};

} // namespace tomelet::testing
