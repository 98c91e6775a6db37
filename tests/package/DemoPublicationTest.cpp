/*
 * Reads the demo publication's text file from the source tree and pins its parsed model. It covers
 * the settings, the localised texts, eleven pages with their backgrounds and object trees, a few
 * object keys and actions, the main menu and the tray menu. demoModel parses the file with default
 * options and is called anew by each test. outline flattens an object tree into one string, so a
 * page's whole contents compare in a single EXPECT_EQ.
 */
#include "BuildFolders.h"
#include "package/LocalisedTexts.h"
#include "package/PublicationTextReader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet {
namespace {

// The demo's text is what the README's run command plays; loading it is the first thing that
// has to work for a user, so its whole shape is pinned here.
PublicationModel demoModel() {
    const std::string text =
        testing::readFile(std::string(TOMELET_SOURCE_DIR) + "/examples/demo/RUNTIME.PUB");
    MemoryInputStream stream(text);
    PublicationReadResult result = readPublicationText(stream);
    // This is EXPECT rather than ASSERT because gtest's ASSERT macros work only in functions
    // returning void. After a failed read the model is still returned, so the later checks fail as
    // well.
    EXPECT_TRUE(result.success) << result.errorMessage;
    return std::move(result.model);
}

// Object names in creation order; a group's or container's objects follow it in brackets.
std::string outline(const std::vector<ObjectDefinition>& objects) {
    std::string text;
    for (const ObjectDefinition& object : objects) {
        if (!text.empty()) text += ' ';
        // Each object appears as name:type, with the type enum shown as its integer. For example,
        // "Badge:20 [BadgeShape:17 BadgeText:8]" is an object of type 20 whose two children follow
        // it in brackets, and the recursion handles any depth.
        text += object.name + ":" + std::to_string(static_cast<int>(object.type));
        if (!object.children.empty()) text += " [" + outline(object.children) + "]";
    }
    return text;
}

TEST(DemoPublication, SettingsAndLocalisedTexts) {
    const PublicationModel model = demoModel();
    EXPECT_EQ(model.settings.title, "Tomelet Demo");
    EXPECT_EQ(model.settings.screenWidth, 800);
    EXPECT_EQ(model.settings.screenHeight, 600);
    EXPECT_EQ(model.settings.cacheSize, 30);
    // 41 is the length of the expected string including its CRLF, so only the first line of the
    // startup action is compared.
    EXPECT_EQ(model.settings.startupAction.substr(0, 41),
              ".Runs once, before the first page shows\r\n");
    EXPECT_NE(model.settings.subroutineAction.find(":CountClick\r\n"), std::string::npos);
    // localisedTexts is indexed by the LocalisedText enum cast to size_t.
    EXPECT_EQ(model.localisedTexts[static_cast<std::size_t>(LocalisedText::Ok)], "OK");
    EXPECT_EQ(model.localisedTexts[static_cast<std::size_t>(LocalisedText::ErrorTitle)], "Error");
}

TEST(DemoPublication, PagesBackgroundsAndObjects) {
    const PublicationModel model = demoModel();
    // ASSERT is used so the loop below never indexes past the pages. The first page's name is
    // empty.
    ASSERT_EQ(model.pages.size(), 11u);
    struct ExpectedPage {
        std::string name;
        int style;
        std::string objects;
    };
    const std::vector<ExpectedPage> expected{
        {"", 0, "HeaderBar:5 HeaderTitle:8 Clock:8 PageCounter:8 BackButton:3 NextButton:3"},
        {"Welcome", 1, "Logo:4 WelcomeTitle:8 Greeting:8 NameButton:3 TourButton:3 MusicTimer:15"},
        {"Pictures", 1,
         "PicturesTitle:8 Photo:4 Star:4 Ball:19 ClipArt:4 Banner:4 TogglePhoto:3 PauseBall:3 "
         "ZoomStar:3"},
        {"Shapes", 2,
         "ShapesTitle:8 Frame:5 RoundBox:17 Disc:6 Ring:6 Arrow:7 DashedLine:7 StarShape:23 "
         "Badge:20 [BadgeShape:17 BadgeText:8] MoveFrame:3"},
        {"Form", 0,
         "FormTitle:8 NameLabel:8 NameField:9 Newsletter:12 SizeLabel:8 SizeSmall:13 "
         "SizeMedium:13 SizeLarge:13 SubmitButton:3 TimePanel:21 [SecondsText:8 SecondsTimer:15] "
         "ChoiceButton:3 PhoneLabel:8 PhoneField:9 Products:10 Delivery:11 QuantityLabel:8 "
         "QuantityBar:16 OrderText:8"},
        {"Article", 0,
         "ArticleTitle:8 Story:2 LiveText:8 JumpButton:3 PrintPageButton:3 PrintArticleButton:3"},
        {"Web", 0, "WebTitle:8 GuideBrowser:14 WebStatus:8 WebBack:3 WebForward:3 WebHome:3"},
        {"Internet", 0,
         "NetTitle:8 UrlLabel:8 UrlField:9 SaveLabel:8 SaveField:9 DownloadButton:3 "
         "DownloadState:8 FeedbackTitle:8 ServerLabel:8 ServerField:9 ToLabel:8 ToField:9 "
         "FeedbackLabel:8 FeedbackField:9 SendButton:3 MailState:8"},
        {"Programs", 0,
         "ProgramsTitle:8 ProgramsHint:8 NotesButton:3 ConsoleButton:3 LinkButton:3 "
         "ConsoleText:8"},
        {"About", 1,
         "AboutTitle:8 AboutText:8 AboutButton:3 QuitButton:3 PaletteButton:3 BalloonButton:3 "
         "NoteButton:3 MenuButton:3 FunctionText:8 DemoVideo:18 GreetingMovie:22 FlashSays:8 "
         "ToolPalette:21 [PalettePrevious:3 PaletteNext:3 "
         "PaletteClose:3]"},
        {"Motion", 0,
         "MotionTitle:8 Glider:4 GlideButton:3 StopGlideButton:3 PuzzleText:8 SlotA:5 SlotB:5 "
         "SlotC:5 PieceA:23 PieceB:23 PieceC:23"},
    };
    // SCOPED_TRACE adds the page name to any failure in this iteration; for the first page that
    // name is blank.
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        const PageDefinition& page = model.pages[index];
        EXPECT_EQ(page.name, expected[index].name);
        EXPECT_EQ(page.background.style, expected[index].style);
        EXPECT_EQ(outline(page.objects), expected[index].objects);
    }
    // Colours are compared as the integers stored in the text and are not split into components.
    EXPECT_EQ(model.pages[1].background.gradientColour2, 16247986);
    EXPECT_EQ(model.pages[2].background.gradientColour2, 13395456);
    // The literal holds three backslashes after "embedded:", as they appear in the file.
    EXPECT_EQ(model.pages[3].background.wallpaperFile, "embedded:\\\\\\tile.png");
    EXPECT_EQ(model.pages[4].background.colour, 15794175);
    EXPECT_EQ(model.pages[5].background.colour, 15790320);

    // The Welcome page's music starts once the page shows and stops when it is left; the tour
    // button clicks.
    const auto classKey = [](const ObjectDefinition& object, PublicationKey key) {
        for (const ObjectKeyValue& value : object.classKeys)
            if (value.key == key) return value.value;
        return std::string();
    };
    const std::vector<ObjectDefinition>& welcome = model.pages[1].objects;
    // By their places in the expected list, welcome[5] is MusicTimer and welcome[4] is TourButton.
    EXPECT_EQ(classKey(welcome[5], PublicationKey::Action),
              "PlaySoundFile \"embedded:\\\\\\theme.mid\" \"Loop\"");
    EXPECT_EQ(classKey(welcome[5], PublicationKey::RunOnce), "Yes");
    EXPECT_EQ(model.pages[1].background.exitAction, "StopMedia \"theme.mid\"");
    EXPECT_TRUE(classKey(welcome[4], PublicationKey::Action)
                    .starts_with("PlaySoundFile \"embedded:\\\\\\click.wav\" \"\"\r\n"));

    // On the Shapes page, objects[8] is Badge and its children[1] is BadgeText.
    const ObjectDefinition& badgeText = model.pages[3].objects[8].children[1];
    EXPECT_EQ(badgeText.left, 16) << "coordinates inside a group stay relative to it";
    EXPECT_EQ(badgeText.top, 24);
}

TEST(DemoPublication, Menus) {
    const PublicationModel model = demoModel();
    ASSERT_EQ(model.mainMenu.size(), 3u);
    EXPECT_EQ(model.mainMenu[0].name, "FileMenu");
    const MenuItemDefinition& sounds = model.mainMenu[0].children[1];
    EXPECT_EQ(sounds.checkVariable, "SoundsOn");
    EXPECT_TRUE(sounds.checkable() && sounds.checked());
    EXPECT_EQ(model.mainMenu[0].children[2].caption, "-");
    EXPECT_EQ(model.mainMenu[1].caption, "&Pages");
    ASSERT_EQ(model.mainMenu[1].children.size(), 5u);
    // The expected code is the key '1' plus 0x4000, which the failure message names Ctrl+1.
    EXPECT_EQ(model.mainMenu[1].children[0].shortcut, 0x4000 + '1') << "Ctrl+1";
    const MenuItemDefinition& visits = model.mainMenu[2].children[1];
    // The bracketed [Visits] stays in the caption exactly as read; nothing is substituted when the
    // file is loaded.
    EXPECT_EQ(visits.caption, "Welcome page visits: [Visits]");
    EXPECT_TRUE(visits.visible());
    EXPECT_FALSE(visits.enabled());
}

TEST(DemoPublication, TrayMenu) {
    const std::string text =
        testing::readFile(std::string(TOMELET_SOURCE_DIR) + "/examples/demo/RUNTIME.PUB");
    MemoryInputStream stream(text);
    PublicationReadOptions options;
    // This is the only option set. Without it the same file yields an empty tray menu, as the last
    // check confirms through demoModel.
    options.trayPublication = true;
    const PublicationReadResult result = readPublicationText(stream, options);
    ASSERT_TRUE(result.success) << result.errorMessage;
    ASSERT_EQ(result.model.trayMenu.size(), 5u);
    EXPECT_EQ(result.model.trayMenu[0].name, "TrayShow");
    EXPECT_EQ(result.model.trayMenu[2].checkVariable, "SoundsOn");
    EXPECT_TRUE(demoModel().trayMenu.empty()) << "read for tray publications only";
}

} // namespace
} // namespace tomelet
