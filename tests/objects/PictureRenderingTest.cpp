/*
 * Renders pictures in each paint mode and look over a green rectangle. It compares a crop around
 * each picture with a stored reference image, one test instance per PictureLook. The fixture
 * places the green rectangle, creates the picture with its keys and fill, shows the pages and the
 * picture's page, and renders. Each instance also checks whether a scroll box exists, since only a
 * normal-mode picture with scroll bars gets one.
 */
#include "objects/pictures/TTomeletScrollBox.h"
#include "tests/support/PictureFixture.h"
#include "tests/support/ReferenceImage.h"

#include <QScrollBar>

namespace tomelet::testing {
namespace {

using Key = PublicationKey;

// The green rectangle lies under the left part of every picture, so what a picture lets through
// shows green there and white beyond.
const QRect PictureArea(20, 20, 100, 80);
// Spans x 10 to 54 and y 10 to 109. It covers the picture's columns 20 to 54 over the full height
// of the picture.
const QRect BelowArea(10, 10, 45, 100);

struct PictureLook {
    const char* reference;
    const char* file;
    ObjectKeys keys;
    int fillPattern = ObjectLook::SolidFill;
    // Whether a scroll box is expected after the page shows.
    bool scrollBox = false; // a normal-mode picture with scroll bars shows them
};

class PictureReferenceTest : public PictureFixture,
                             public ::testing::WithParamInterface<PictureLook> {};

TEST_P(PictureReferenceTest, LooksAsTheReference) {
    const PictureLook& look = GetParam();
    placeBelow(BelowArea);
    TTomeletPicture& made = picture(PictureArea, look.file, look.keys, look.fillPattern);
    pages_->show();
    showPage(made);
    EXPECT_EQ(made.ScrollBox() != nullptr, look.scrollBox);
    // The crop reaches 4 pixels beyond the picture on each side, so the border and whatever
    // surrounds it are compared too.
    EXPECT_TRUE(matchesReference(render().copy(PictureArea.adjusted(-4, -4, 4, 4)),
                                 "tests/objects/reference", look.reference));
}

// In the entry names, PictureStyle 1 is stretch, 2 proportional, 3 tiles, 4 across, 5 down and 6
// automatic. Two entries share the "picture-stretch" reference.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureReferenceTest,
    ::testing::Values(
        PictureLook{"picture-normal", "quadrants.png", {}},
        PictureLook{"picture-normal-zoomed-in", "quadrants.png", {{Key::PictureZoomFactor, "300"}}},
        PictureLook{"picture-normal-zoomed-out", "quadrants.png", {{Key::PictureZoomFactor, "50"}}},
        PictureLook{"picture-normal-centred", "quadrants.png", {{Key::Centered, "Yes"}}},
        PictureLook{"picture-stretch", "quadrants.png", {{Key::PictureStyle, "1"}}},
        PictureLook{"picture-stretch-smooth",
                    "quadrants.png",
                    {{Key::PictureStyle, "1"}, {Key::Resample, "Yes"}}},
        PictureLook{"picture-proportional-centred",
                    "quadrants.png",
                    {{Key::PictureStyle, "2"}, {Key::Centered, "Yes"}}},
        PictureLook{"picture-automatic-too-large",
                    "quadrants.png",
                    {{Key::PictureStyle, "6"}, {Key::PictureZoomFactor, "400"}}},
        PictureLook{"picture-tiles-zoomed-out",
                    "quadrants.png",
                    {{Key::PictureStyle, "3"}, {Key::PictureZoomFactor, "50"}}},
        PictureLook{"picture-tiles-across", "quadrants.png", {{Key::PictureStyle, "4"}}},
        PictureLook{"picture-tiles-down", "quadrants.png", {{Key::PictureStyle, "5"}}},
        PictureLook{"picture-transparent-colour-hollow",
                    "quadrants.png",
                    {{Key::PictureStyle, "1"}, {Key::PictureTransparentColour, "16711935"}},
                    ObjectLook::HollowFill},
        PictureLook{"picture-own-transparent-colour-solid",
                    "quadrants.png",
                    {{Key::PictureStyle, "1"}, {Key::PictureTransparentColour, "536870912"}}},
        PictureLook{"picture-alpha-hollow",
                    "alpha.png",
                    {{Key::PictureStyle, "1"}},
                    ObjectLook::HollowFill},
        PictureLook{"picture-half-opacity-hollow",
                    "quadrants.png",
                    {{Key::PictureStyle, "1"}, {Key::Opacity, "128"}},
                    ObjectLook::HollowFill},
        PictureLook{"picture-scroll-bars",
                    "quadrants.png",
                    {{Key::ScrollBar, "Yes"}, {Key::PictureZoomFactor, "400"}},
                    ObjectLook::SolidFill,
                    true},
        // Scroll bars belong to the normal mode; a stretched picture fits and shows none.
        PictureLook{"picture-stretch",
                    "quadrants.png",
                    {{Key::ScrollBar, "Yes"}, {Key::PictureStyle, "1"}}},
        PictureLook{"picture-missing-file", "missing.png", {}}),
    [](const ::testing::TestParamInfo<PictureLook>& info) {
        // The index suffix keeps the test names distinct where references repeat.
        return caseName(info.param.reference) + "_" + std::to_string(info.index);
    });

} // namespace
} // namespace tomelet::testing
