/*
 * Checks how buttons paint, both against stored reference images and by reading single pixels of
 * the rendered page. The fixture's constructor writes the test pictures into a temporary folder.
 * Each RenderCase names a reference, a style, publication keys and a look; LooksAsTheReference
 * builds the definition with a fixed Arial 9 font, turns picture keys into paths in that folder,
 * makes the button, brings it into the look and compares the part of the page under the button's
 * geometry. The other tests probe transparency, the press offset, strip frames and the disabled
 * veil at computed pixel positions.
 */
#include "tests/support/ButtonFixture.h"
#include "tests/support/ReferenceImage.h"

#include <QPainter>
#include <algorithm>

namespace tomelet::testing {
namespace {

using Key = PublicationKey;

// Background of the square pictures; the transparency test expects it in the corner only for one
// explicit transparent-colour value.
const QColor PicturePaper(0, 255, 255);
// Colour of up.png's centre square.
const QColor PictureInk(255, 0, 0);

class ButtonRenderingTest : public ButtonFixture {
protected:
    ButtonRenderingTest() {
        // A square of ink on paper; the paper fills the bottom-left pixel, so it is the
        // picture's own transparent colour.
        savePicture("up.png", squareOn(PicturePaper, PictureInk));
        // The over and down pictures differ from up.png only in the square's colour, so a
        // reference shows which picture was drawn.
        savePicture("over.png", squareOn(PicturePaper, QColor(0, 128, 0)));
        savePicture("down.png", squareOn(PicturePaper, QColor(0, 0, 255)));
        // A strip of three 16 x 16 frames: red, green and blue squares on magenta.
        QImage strip(48, 16, QImage::Format_RGB32);
        strip.fill(Qt::magenta);
        QPainter painter(&strip);
        const QColor frames[] = {Qt::red, Qt::green, Qt::blue};
        for (int frame = 0; frame < 3; ++frame)
            painter.fillRect(frame * 16 + 4, 4, 8, 8, frames[frame]);
        painter.end();
        savePicture("strip.png", strip);
        // A disc whose edge fades out, over nothing.
        QImage alpha(16, 16, QImage::Format_ARGB32);
        alpha.fill(Qt::transparent);
        QPainter disc(&alpha);
        disc.setRenderHint(QPainter::Antialiasing);
        disc.setPen(Qt::NoPen);
        disc.setBrush(QColor(0, 0, 160));
        disc.drawEllipse(QRectF(1, 1, 14, 14));
        disc.end();
        savePicture("alpha.png", alpha);
    }

    // A 16 x 16 picture whose 8 x 8 ink square spans (4, 4) to (11, 11), so every corner pixel is
    // paper.
    static QImage squareOn(QColor paper, QColor ink) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(paper);
        QPainter painter(&picture);
        painter.fillRect(4, 4, 8, 8, ink);
        return picture;
    }

    // Writes the picture as PNG under folder_ and fails the test if the write fails.
    void savePicture(const std::string& name, const QImage& picture) {
        ASSERT_TRUE(picture.save(QString::fromStdString((folder_ / name).string()), "PNG"));
    }

    // Full path for picture keys, which must point into folder_ where the pictures were saved.
    std::string picture(const std::string& name) const { return (folder_ / name).string(); }

    // The button as the page shows it, with what lies around it.
    QImage shown(const QWidget& button) { return render().copy(button.geometry()); }

    // Holds the saved pictures for as long as the fixture lives.
    TemporaryFolder folder_;
};

// How a rendered button is brought into the look under test.
enum class Look { Normal, Hover, Pressed, Disabled, Focused };

struct RenderCase {
    // Name of the stored reference image, and, through referenceName, the test's name.
    const char* reference;
    ObjectType type;
    std::vector<std::pair<Key, std::string>> keys;
    Look look = Look::Normal;
    QSize size = {96, 30};
    bool hollow = false; // no fill, no border
    // Drops the border by setting the line width to 0, but keeps the fill.
    bool borderless = false;
    // Passed to setStandAlone before the look is applied.
    bool standAlone = false;
};

class ButtonReferenceTest : public ButtonRenderingTest,
                            public ::testing::WithParamInterface<RenderCase> {};

TEST_P(ButtonReferenceTest, LooksAsTheReference) {
    const RenderCase& rendered = GetParam();
    ObjectDefinition made =
        definition(rendered.type, "Shown", QRect(QPoint(20, 20), rendered.size));
    // Hollow also implies a zero line width; only hollow changes the fill pattern.
    if (rendered.hollow) made.fillPattern = ObjectLook::HollowFill;
    if (rendered.hollow || rendered.borderless) made.lineWidth = 0;
    addKey(made, Key::Font, "Arial");
    addKey(made, Key::FontSize, "9");
    // Only the four picture keys are resolved against folder_; every other value passes as
    // written.
    for (const auto& [key, value] : rendered.keys) {
        const bool file = key == Key::UpImage || key == Key::OverImage || key == Key::DownImage ||
                          key == Key::LibraryImage;
        addKey(made, key, file ? picture(value) : value);
    }
    // Set before the button is made, since the focus policy follows the marquee flag at creation.
    environment_.marquee = rendered.look == Look::Focused;
    TTomeletButton* button = nullptr;
    if (rendered.type == ObjectType::PushButton)
        button = &make<TTomeletPushBtn>(made);
    else if (rendered.type == ObjectType::CheckBox)
        button = &make<TTomeletCheckBox>(made);
    else
        button = &make<TTomeletRadioBtn>(made);
    button->setStandAlone(rendered.standAlone);
    switch (rendered.look) {
    case Look::Hover:
        enter(*button);
        break;
    case Look::Pressed:
        press(*button);
        break;
    case Look::Disabled:
        button->setEnabledState(false);
        break;
    case Look::Focused:
        // The page window must be active before setFocus gives the button real focus, so the test
        // waits for activation and stops if it never comes.
        pages_->activateWindow();
        ASSERT_TRUE(waitFor([this] { return pages_->isActiveWindow(); }));
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        break;
    case Look::Normal:
        break;
    }
    EXPECT_TRUE(matchesReference(shown(*button), "tests/objects/reference", rendered.reference));
    // Ends the press begun for Look::Pressed once the image has been compared.
    if (rendered.look == Look::Pressed) release(*button);
}

// Caption shared by every case; its caret is prepared into an ampersand, as ButtonVariableTest
// checks for radio captions.
const std::vector<std::pair<Key, std::string>> kCaption = {{Key::Text, "^Order now"}};

// Parameter names in gtest may hold only letters, digits and underscores, so "push-bevel-up"
// becomes "push_bevel_up".
std::string referenceName(const ::testing::TestParamInfo<RenderCase>& info) {
    std::string name = info.param.reference;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// Puts the caption first, so with({{Key::BevelWidth, "3"}}) gives the Text key and then
// BevelWidth.
std::vector<std::pair<Key, std::string>> with(std::vector<std::pair<Key, std::string>> keys) {
    keys.insert(keys.begin(), kCaption.begin(), kCaption.end());
    return keys;
}

// Covers bevelled, flat, picture, strip, overlay, themed and focused push buttons; rows with
// designated initialisers set borderless, hollow or standAlone without spelling out every field in
// between.
INSTANTIATE_TEST_SUITE_P(
    PushButtons, ButtonReferenceTest,
    ::testing::Values(
        RenderCase{"push-bevel-up", ObjectType::PushButton, kCaption},
        RenderCase{"push-bevel-down", ObjectType::PushButton, kCaption, Look::Pressed},
        RenderCase{.reference = "push-bevel-down-borderless",
                   .type = ObjectType::PushButton,
                   .keys = with({{Key::BevelWidth, "3"}}),
                   .look = Look::Pressed,
                   .borderless = true},
        RenderCase{"push-flat-down", ObjectType::PushButton, with({{Key::BevelWidth, "0"}}),
                   Look::Pressed},
        RenderCase{"push-disabled", ObjectType::PushButton, kCaption, Look::Disabled},
        RenderCase{.reference = "push-hollow-disabled",
                   .type = ObjectType::PushButton,
                   .keys = with(
                       {{Key::BevelWidth, "0"}, {Key::ImageStyle, "2"}, {Key::UpImage, "up.png"}}),
                   .look = Look::Disabled,
                   .size = {96, 44},
                   .hollow = true},
        RenderCase{"push-strip-up",
                   ObjectType::PushButton,
                   with({{Key::ImageStyle, "1"}, {Key::LibraryImage, "strip.png"}}),
                   Look::Normal,
                   {96, 44}},
        RenderCase{"push-strip-over",
                   ObjectType::PushButton,
                   with({{Key::ImageStyle, "1"}, {Key::LibraryImage, "strip.png"}}),
                   Look::Hover,
                   {96, 44}},
        RenderCase{"push-strip-down",
                   ObjectType::PushButton,
                   with({{Key::ImageStyle, "1"}, {Key::LibraryImage, "strip.png"}}),
                   Look::Pressed,
                   {96, 44}},
        RenderCase{"push-images-left", ObjectType::PushButton,
                   with({{Key::Align, "1"},
                         {Key::ImageStyle, "2"},
                         {Key::UpImage, "up.png"},
                         {Key::OverImage, "over.png"},
                         {Key::DownImage, "down.png"}})},
        RenderCase{"push-images-over-above",
                   ObjectType::PushButton,
                   with({{Key::ImageStyle, "2"},
                         {Key::UpImage, "up.png"},
                         {Key::OverImage, "over.png"},
                         {Key::DownImage, "down.png"}}),
                   Look::Hover,
                   {96, 44}},
        RenderCase{"push-images-down-right", ObjectType::PushButton,
                   with({{Key::Align, "4"},
                         {Key::ImageStyle, "2"},
                         {Key::UpImage, "up.png"},
                         {Key::OverImage, "over.png"},
                         {Key::DownImage, "down.png"}}),
                   Look::Pressed},
        RenderCase{"push-overlay", ObjectType::PushButton,
                   with({{Key::OverlayText, "Yes"},
                         {Key::Align, "4"},
                         {Key::ImageStyle, "2"},
                         {Key::UpImage, "up.png"}})},
        RenderCase{.reference = "push-alpha-disabled-standalone",
                   .type = ObjectType::PushButton,
                   .keys = with({{Key::ImageStyle, "2"}, {Key::UpImage, "alpha.png"}}),
                   .look = Look::Disabled,
                   .size = {96, 44},
                   .standAlone = true},
        RenderCase{"push-themed-up", ObjectType::PushButton, with({{Key::XpTheme, "Yes"}})},
        RenderCase{"push-focused", ObjectType::PushButton, kCaption, Look::Focused},
        RenderCase{"push-themed-hover", ObjectType::PushButton, with({{Key::XpTheme, "Yes"}}),
                   Look::Hover},
        RenderCase{"push-themed-down", ObjectType::PushButton, with({{Key::XpTheme, "Yes"}}),
                   Look::Pressed},
        RenderCase{"push-themed-disabled", ObjectType::PushButton, with({{Key::XpTheme, "Yes"}}),
                   Look::Disabled}),
    referenceName);

// Check boxes and radio buttons at 20 pixels high, or 40 with the caption above the mark (Align
// 2); rows with XpTheme "No" give the classic looks.
INSTANTIATE_TEST_SUITE_P(
    Marks, ButtonReferenceTest,
    ::testing::Values(
        RenderCase{"check-themed", ObjectType::CheckBox, kCaption, Look::Normal, {96, 20}},
        RenderCase{"check-themed-marked",
                   ObjectType::CheckBox,
                   with({{Key::InitialState, "1"}}),
                   Look::Normal,
                   {96, 20}},
        RenderCase{"check-themed-pressed", ObjectType::CheckBox, kCaption, Look::Pressed, {96, 20}},
        RenderCase{"check-classic-marked",
                   ObjectType::CheckBox,
                   with({{Key::XpTheme, "No"}, {Key::InitialState, "1"}}),
                   Look::Normal,
                   {96, 20}},
        RenderCase{"check-classic-disabled",
                   ObjectType::CheckBox,
                   with({{Key::XpTheme, "No"}, {Key::InitialState, "1"}}),
                   Look::Disabled,
                   {96, 20}},
        RenderCase{"check-mark-above",
                   ObjectType::CheckBox,
                   with({{Key::Align, "2"}, {Key::InitialState, "1"}}),
                   Look::Normal,
                   {96, 40}},
        RenderCase{"check-mark-right",
                   ObjectType::CheckBox,
                   with({{Key::Align, "4"}}),
                   Look::Normal,
                   {96, 20}},
        RenderCase{"radio-themed", ObjectType::RadioButton, kCaption, Look::Normal, {96, 20}},
        RenderCase{"radio-focused", ObjectType::RadioButton, kCaption, Look::Focused, {96, 20}},
        RenderCase{"radio-themed-marked",
                   ObjectType::RadioButton,
                   with({{Key::InitialState, "1"}}),
                   Look::Normal,
                   {96, 20}},
        RenderCase{"radio-classic",
                   ObjectType::RadioButton,
                   with({{Key::XpTheme, "No"}}),
                   Look::Normal,
                   {96, 20}},
        RenderCase{"radio-classic-marked",
                   ObjectType::RadioButton,
                   with({{Key::XpTheme, "No"}, {Key::InitialState, "1"}}),
                   Look::Normal,
                   {96, 20}}),
    referenceName);

TEST_F(ButtonRenderingTest, TransparentColourOfAnImageIsNotDrawn) {
    struct Case {
        std::string colour; // UPTRANSCOLOR=; empty: the key is left out (automatic)
        QColor corner;      // what shows where the paper is
        QColor centre;      // what shows where the ink is
    };
    // Matches the white fillColour set on each button below, so it is what shows wherever the
    // picture is not drawn.
    const QColor fill(255, 255, 255);
    // An empty value and 536870912 both leave the paper undrawn, so the corner shows the fill;
    // 536870911 draws the paper; 255 makes red transparent, so the ink centre shows the fill
    // instead.
    const Case cases[] = {
        {"", fill, PictureInk},
        {"536870912", fill, PictureInk},
        {"536870911", PicturePaper, PictureInk},
        {"255", PicturePaper, fill}, // red as blue * 65536 + green * 256 + red
    };
    for (const Case& tested : cases) {
        // Each pass makes a new 40 x 40 button with no bevel, no border and only an up image.
        ObjectDefinition made = definition(ObjectType::PushButton, "Pictured", {20, 20, 40, 40});
        made.fillColour = 0xFFFFFF;
        made.lineWidth = 0;
        addKey(made, Key::BevelWidth, "0");
        addKey(made, Key::ImageStyle, "2");
        addKey(made, Key::UpImage, picture("up.png"));
        if (!tested.colour.empty()) addKey(made, Key::UpTransparentColour, tested.colour);
        auto& button = make<TTomeletPushBtn>(made);
        const QImage image = shown(button);
        // The 16 x 16 picture is centred: (12, 12) to (27, 27).
        EXPECT_EQ(image.pixelColor(12, 27), tested.corner) << tested.colour;
        EXPECT_EQ(image.pixelColor(20, 20), tested.centre) << tested.colour;
        // Removes this pass's button before the next one is made in the same place.
        delete &button;
    }
}

// With only an up image, hovering leaves the look unchanged, and pressing moves the picture one
// pixel right and down: the ink square goes from (16, 16) to (17, 17), and (16, 16) then shows
// what up showed at the picture's corner (12, 12).
TEST_F(ButtonRenderingTest, PressingAButtonWithOnlyAnUpImageShiftsThatImage) {
    ObjectDefinition made = definition(ObjectType::PushButton, "Pictured", {20, 20, 40, 40});
    made.lineWidth = 0;
    addKey(made, Key::BevelWidth, "0");
    addKey(made, Key::ImageStyle, "2");
    addKey(made, Key::UpImage, picture("up.png"));
    auto& button = make<TTomeletPushBtn>(made);
    const QImage up = shown(button);
    enter(button);
    EXPECT_EQ(shown(button), up);
    press(button, {3, 3});
    const QImage down = shown(button);
    EXPECT_EQ(down.copy(17, 17, 8, 8), up.copy(16, 16, 8, 8));
    EXPECT_EQ(down.pixelColor(16, 16), up.pixelColor(12, 12));
    EXPECT_EQ(down.pixelColor(17, 17), PictureInk);
    release(button, {3, 3});
}

// The 40-pixel button centres the 16-pixel frame at offset 12, so each square spans (16, 16) to
// (23, 23): red when up, green on hover and blue when pressed, with (23, 23) still blue because
// nothing shifts.
TEST_F(ButtonRenderingTest, StripShowsOneFramePerState) {
    ObjectDefinition made = definition(ObjectType::PushButton, "Strip", {20, 20, 40, 40});
    addKey(made, Key::BevelWidth, "0");
    addKey(made, Key::ImageStyle, "1");
    addKey(made, Key::LibraryImage, picture("strip.png"));
    auto& button = make<TTomeletPushBtn>(made);
    // The 16 x 16 frame is centred, and a flat button does not shift a strip when pressed:
    // its square covers (16, 16) to (23, 23).
    EXPECT_EQ(shown(button).pixelColor(16, 16), QColor(Qt::red));
    enter(button);
    EXPECT_EQ(shown(button).pixelColor(16, 16), QColor(Qt::green));
    press(button, {3, 3});
    EXPECT_EQ(shown(button).pixelColor(16, 16), QColor(Qt::blue));
    EXPECT_EQ(shown(button).pixelColor(23, 23), QColor(Qt::blue));
    release(button, {3, 3});
}

// 192 × 165 / 255 ≈ 124.2, so each channel may be 123 to 125.
TEST_F(ButtonRenderingTest, DisabledButtonIsVeiledInLightGrey) {
    ObjectDefinition made = definition(ObjectType::PushButton, "Veiled", {20, 20, 40, 40});
    made.fillColour = 0x000000;
    auto& button = make<TTomeletPushBtn>(made);
    button.setEnabledState(false);
    // 192 laid at 165/255 over black.
    const QColor veiled = shown(button).pixelColor(20, 20);
    EXPECT_NEAR(veiled.red(), 124, 1);
    EXPECT_NEAR(veiled.green(), 124, 1);
    EXPECT_NEAR(veiled.blue(), 124, 1);
}

} // namespace
} // namespace tomelet::testing
