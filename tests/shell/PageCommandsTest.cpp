/*
 * Tests the script commands that change a page's background, its transition effect and whether it
 * shows the master page. The fixture loads two 120x80 pages, One with PAGECOLOR 255 and Two with
 * 65280, and offers background to reach a page's background widget and shown to grab the window as
 * an image. Most cases set a known look directly, run one command, and compare the stored look or
 * the grabbed pixels. Colours are packed with red in the low byte, so pure red is 0x0000FF.
 */
#include "engine/ActionEval.h"
#include "pages/TTLPage.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QGuiApplication>
#include <QPalette>

namespace tomelet {
namespace {

using testing::colourAt;

const char* const twoPages = "TITLE=Looks\nSCREENWIDTH=120\nSCREENHEIGHT=80\nSHOWERRORS=No\n"
                             "NEWPAGE=One\nPAGECOLOR=255\nNEWPAGE=Two\nPAGECOLOR=65280\n";

class PageCommandsTest : public testing::ScriptedWindowFixture {
protected:
    PageCommandsTest() { createScriptedWindow(twoPages); }

    TTomeletBackground& background(int index) const {
        return window_->pageList().page(index)->background();
    }
    QImage shown() const { return window_->grab().toImage(); }
};

TEST_F(PageCommandsTest, SolidColoursByNameOrTripleAndInvalidOnesChangeNothing) {
    // A marker colour that no case produces, so an unchanged look can be told apart.
    constexpr int Before = 0x123456;
    const QColor buttonFace = QGuiApplication::palette().color(QPalette::Button);
    // A triple packs its first number into the low byte: 10,20,30 becomes 30<<16 | 20<<8 | 10,
    // which is 0x1E140A. BtnFace follows the running palette's Button colour.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"Red", 0x0000FF},
        {"moneygreen", 0xC0DCC0},
        {"MedGray", 0xA4A0A0},
        {"Navy", 0x800000},
        {"10,20,30", 0x1E140A},
        {"0,0,255", 0xFF0000},
        {"BtnFace", buttonFace.red() | buttonFace.green() << 8 | buttonFace.blue() << 16},
        {"clRed", std::nullopt},
        {"Nonsense", std::nullopt},
        {"", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"256,0,0", std::nullopt},
        {"1,x,3", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        BackgroundLook look;
        look.colour = Before;
        background(2).setLook(look);
        run("SetPageBackground \"Two\" \"Solid\" \"" + text + "\" \"\" \"\" \"\"");
        EXPECT_EQ(background(2).look().colour, expected.value_or(Before));
        // Invalid colours change nothing and report no error either.
        EXPECT_EQ(variable("LastError"), "");
    }
}

TEST_F(PageCommandsTest, StylesAndTheirOptions) {
    BackgroundLook start;
    start.colour = 0x123456;
    start.gradientAngle = 0;
    start.wallpaperFile = "old.bmp";
    start.wallpaperStyle = WallpaperStyle::Stretched;
    // Each case starts from start and changes only the fields it lists, so an equal look proves
    // nothing else moved.
    const auto changed = [&start](auto change) {
        BackgroundLook result = start;
        change(result);
        return result;
    };
    // A Bogus colour keeps gradientColour1, vertical gives angle 1, and the wallpaper words pick
    // the wallpaper style; Solid changes only the colour whatever follows it, and the unknown
    // style Plaid changes nothing.
    const std::pair<std::string, BackgroundLook> cases[] = {
        {R"("Gradient" "Black" "White" "" "Vertical or Horizontal")",
         changed([](BackgroundLook& look) {
             look.style = BackgroundStyle::Gradient;
             look.gradientColour1 = 0;
             look.gradientColour2 = 0xFFFFFF;
         })},
        {R"("gradient" "Bogus" "" "" "vertical")", changed([](BackgroundLook& look) {
             look.style = BackgroundStyle::Gradient;
             look.gradientAngle = 1;
         })},
        {R"("Wallpaper" "Red" "" "new.bmp" "Stretch or Center")", changed([](BackgroundLook& look) {
             look.style = BackgroundStyle::Wallpaper;
             look.wallpaperFile = "new.bmp";
             look.wallpaperStyle = WallpaperStyle::Centred;
         })},
        {R"("WALLPAPER" "" "" "" "center, no: tile")", changed([](BackgroundLook& look) {
             look.style = BackgroundStyle::Wallpaper;
             look.wallpaperStyle = WallpaperStyle::Tiled;
         })},
        {R"("Solid" "Red" "Blue" "new.bmp" "Tile Horizontal")",
         changed([](BackgroundLook& look) { look.colour = 0x0000FF; })},
        {R"("Plaid" "Red" "Red" "new.bmp" "Tile Horizontal")", start},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(arguments);
        background(2).setLook(start);
        run("SetPageBackground \"Two\" " + arguments);
        EXPECT_EQ(background(2).look(), expected);
    }
}

TEST_F(PageCommandsTest, TheShownPageTakesItsNewBackgroundAtOnce) {
    showAndStart();
    // The page name matches regardless of case, and the shown page repaints at once, so the next
    // grab already has the new colour.
    run(R"(SetPageBackground "one" "Solid" "Lime" "" "" "")");
    EXPECT_EQ(colourAt(shown(), 60, 40), 0x00FF00);
    run(R"(SetPageBackground "One" "Gradient" "Black" "0,0,255" "" "Horizontal")");
    const QImage image = shown();
    // A horizontal gradient from black to 0,0,255 runs left to right: column 0 is black, and
    // column 119 is nearly 0xFF0000 with no red or green.
    EXPECT_EQ(colourAt(image, 0, 40), 0);
    EXPECT_GT(colourAt(image, 119, 40), 0xF00000);
    EXPECT_EQ(colourAt(image, 119, 40) & 0xFFFF, 0);
}

TEST_F(PageCommandsTest, SetPageEffectSetsOnlyWhatIsGiven) {
    run(R"(SetPageEffect "Two" "Fade" "Slow")");
    // Empty arguments keep Fade and Slow.
    run(R"(SetPageEffect "two" "" "")");
    EXPECT_EQ(background(2).Effect(), "Fade");
    EXPECT_EQ(background(2).EffectOptions(), "Slow");
    // Only the effect changes; the options stay Slow.
    run(R"(SetPageEffect "Two" "Wipe" "")");
    EXPECT_EQ(background(2).Effect(), "Wipe");
    EXPECT_EQ(background(2).EffectOptions(), "Slow");
}

TEST_F(PageCommandsTest, ANameThatIsNoPageEndsTheScriptWithThePageError) {
    const std::pair<std::string, std::string> cases[] = {
        {"SetPageBackground", R"("Nowhere" "Solid" "Red" "" "" "")"},
        {"SetPageEffect", R"("Nowhere" "Fade" "")"},
        {"ShowMasterPage", R"("Nowhere")"},
        // The master page has no name and is no page of its own.
        {"HideMasterPage", R"("")"},
    };
    for (const auto& [command, arguments] : cases) {
        SCOPED_TRACE(command);
        // After is set to no first; the failed command ends the script, so the last line never
        // sets it to yes.
        run("SetVar \"[After]\" \"no\"\n" + command + " " + arguments +
            "\nSetVar \"[After]\" \"yes\"");
        const std::string name = command == "HideMasterPage" ? "" : "Nowhere";
        // The report carries the upper-cased command name and the page name, which is empty for
        // the master page.
        EXPECT_EQ(variable("LastError"), ComposeErrorReport(upper(command), -6, name, 0));
        EXPECT_EQ(variable("After"), "no");
    }
    // Success clears an earlier error.
    run(R"(ShowMasterPage "Two")");
    EXPECT_EQ(variable("LastError"), "");
}

TEST_F(PageCommandsTest, HidingTheMasterPageOnTheShownPageTakesItsObjectsAway) {
    // A master object: a blue square at the top left.
    auto* masterObject = new QWidget(&window_->pageList().masterBackground());
    masterObject->setGeometry(0, 0, 10, 10);
    masterObject->setAutoFillBackground(true);
    QPalette colours = masterObject->palette();
    colours.setColor(QPalette::Window, Qt::blue);
    masterObject->setPalette(colours);
    showAndStart();
    // Blue packs as 0xFF0000 in colourAt's layout.
    ASSERT_EQ(colourAt(shown(), 5, 5), 0xFF0000) << "the master object shows on page One";

    run(R"(HideMasterPage "Two")");
    EXPECT_FALSE(background(2).ShowMasterPage());
    EXPECT_EQ(colourAt(shown(), 5, 5), 0xFF0000) << "another page changes nothing shown";

    run(R"(HideMasterPage "one")");
    EXPECT_FALSE(background(1).ShowMasterPage());
    // 255 is page One's PAGECOLOR, now showing where the master square was.
    EXPECT_EQ(colourAt(shown(), 5, 5), 255) << "page One's own background shows through";

    run(R"(ShowMasterPage "One")");
    EXPECT_TRUE(background(1).ShowMasterPage());
    EXPECT_EQ(colourAt(shown(), 5, 5), 0xFF0000);
}

} // namespace
} // namespace tomelet
