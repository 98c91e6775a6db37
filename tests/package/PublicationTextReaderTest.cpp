/*
 * Tests readPublicationText, which parses CR LF separated KEY=value lines from an InputStream into
 * a PublicationModel or reports why it failed. readText parses a string with given options, and
 * read also expects success and returns the model. A parameterised suite checks the lexical rules
 * one key at a time. The plain tests follow how marker lines (MASTERPAGE, NEWPAGE, OBJECTTYPE, the
 * begin and end markers) choose where later keys go. The last tests cover reader options, progress
 * reports, and failures from the stream, LF-only line ends, and too-deep nesting.
 */
#include "package/PublicationTextReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace tomelet {
namespace {

// Appends CR LF after every line, including the last, so each entry becomes one complete line. An
// empty list gives an empty text.
std::string joinLines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

PublicationReadResult readText(const std::string& text,
                               const PublicationReadOptions& options = {}) {
    MemoryInputStream stream(text);
    return readPublicationText(stream, options);
}

// A failed load still returns the partial model, but the failure is recorded with its errorMessage
// so the test shows the reason.
PublicationModel read(std::initializer_list<std::string> lines,
                      const PublicationReadOptions& options = {}) {
    PublicationReadResult result = readText(joinLines(lines), options);
    EXPECT_TRUE(result.success) << result.errorMessage;
    return std::move(result.model);
}

// These overloads turn each checked field into text so that SettingCase can compare fields of any
// type. An empty optional prints as "none".
std::string show(bool value) {
    return value ? "true" : "false";
}
std::string show(std::int32_t value) {
    return std::to_string(value);
}
std::string show(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : "none";
}

// One parameterised case: the input text, a function that extracts the checked field as a string,
// and the expected string. The description names the case in test output.
struct SettingCase {
    std::string description;
    std::string text;
    std::function<std::string(const PublicationModel&)> field;
    std::string expected;
};

// gtest calls this to print a parameter, so a failing case shows its description instead of raw
// bytes.
void PrintTo(const SettingCase& setting, std::ostream* out) {
    *out << setting.description;
}

class PublicationSettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(PublicationSettingTest, ReadsTheKey) {
    const PublicationReadResult result = readText(GetParam().text);
    ASSERT_TRUE(result.success) << result.errorMessage;
    EXPECT_EQ(GetParam().field(result.model), GetParam().expected);
}

const auto title = [](const PublicationModel& model) { return model.settings.title; };
const auto allowEscape = [](const PublicationModel& model) {
    return show(model.settings.allowEscape);
};
const auto screenWidth = [](const PublicationModel& model) {
    return show(model.settings.screenWidth);
};
const auto startupAction = [](const PublicationModel& model) {
    return model.settings.startupAction;
};

// Keys match without regard to case and lose leading blanks and control bytes, but a blank before
// '=' stays in the key. So "TITLE " is an unknown key and the title stays empty. The value is
// everything after the first '=', untrimmed, and an empty value keeps the earlier one. 0xB6
// becomes CR LF only in settings that hold lines, such as STARTUPACTION and SUBROUTINEACTION. For
// booleans, "yes" gives true and "True" gives false. Integers take $, x or 0x hex and leading
// blanks. A malformed integer such as "9px" is ignored. CUSTOMFONTSTYLE 31 becomes 15, keeping
// only the low four bits.
INSTANTIATE_TEST_SUITE_P(
    LexicalRules, PublicationSettingTest,
    testing::Values(
        SettingCase{"empty value keeps the previous one", joinLines({"TITLE=Demo", "TITLE="}),
                    title, "Demo"},
        SettingCase{"keys match without case", joinLines({"Title=Demo"}), title, "Demo"},
        SettingCase{"key trimmed of blanks and controls", joinLines({" \t\x01TITLE=Demo"}), title,
                    "Demo"},
        SettingCase{"value kept untrimmed", joinLines({"TITLE= Demo \t"}), title, " Demo \t"},
        SettingCase{"blank before = makes another key", joinLines({"TITLE =Demo"}), title, ""},
        SettingCase{"value keeps every later =", joinLines({"STARTUPACTION=If \"[a]=1\""}),
                    startupAction, "If \"[a]=1\""},
        SettingCase{"lines value converts 0xB6",
                    joinLines({"STARTUPACTION=a\xB6"
                               "b"}),
                    startupAction, "a\r\nb"},
        SettingCase{"text value keeps 0xB6",
                    joinLines({"TITLE=a\xB6"
                               "b"}),
                    title,
                    "a\xB6"
                    "b"},
        SettingCase{"later line wins", joinLines({"TITLE=One", "TITLE=Two"}), title, "Two"},
        SettingCase{"last line without CR LF", "AUTHOR=x\r\nTITLE=Last", title, "Last"},
        SettingCase{"lone CR and LF stay in the value", "TITLE=a\rb\nc\r\n", title, "a\rb\nc"},
        SettingCase{"unknown keys are ignored", joinLines({"TITLEX=Other", "TITLE=Demo"}), title,
                    "Demo"},
        SettingCase{"boolean default", "", allowEscape, "true"},
        SettingCase{"boolean yes", joinLines({"ALLOWESC=yes"}), allowEscape, "true"},
        SettingCase{"boolean True is false", joinLines({"ALLOWESC=True"}), allowEscape, "false"},
        SettingCase{"boolean empty keeps default", joinLines({"ALLOWESC="}), allowEscape, "true"},
        SettingCase{"integer default", "", screenWidth, "640"},
        SettingCase{"integer $ hex", joinLines({"SCREENWIDTH=$FF"}), screenWidth, "255"},
        SettingCase{"integer x hex", joinLines({"SCREENWIDTH=x1F"}), screenWidth, "31"},
        SettingCase{"integer 0x hex", joinLines({"SCREENWIDTH=0x1f"}), screenWidth, "31"},
        SettingCase{"integer negative", joinLines({"SCREENWIDTH=  -5"}), screenWidth, "-5"},
        SettingCase{"malformed integer ignored", joinLines({"SCREENWIDTH=800", "SCREENWIDTH=9px"}),
                    screenWidth, "800"},
        SettingCase{
            "SCREENCOLORS 24 ignored", joinLines({"SCREENCOLORS=24"}),
            [](const PublicationModel& model) { return show(model.settings.screenColours); },
            "none"},
        SettingCase{
            "SCREENCOLORS 256 taken", joinLines({"SCREENCOLORS=256"}),
            [](const PublicationModel& model) { return show(model.settings.screenColours); },
            "256"},
        SettingCase{"CACHESIZE below 1 counts as 1", joinLines({"CACHESIZE=-3"}),
                    [](const PublicationModel& model) { return show(model.settings.cacheSize); },
                    "1"},
        SettingCase{
            "CUSTOMFONTSTYLE drops high bits", joinLines({"CUSTOMFONTSTYLE=31"}),
            [](const PublicationModel& model) { return show(model.settings.customFontStyle); },
            "15"},
        SettingCase{"SUBROUTINEACTION is a lines setting",
                    joinLines({"SUBROUTINEACTION=:Sub\xB6"
                               "Return"}),
                    [](const PublicationModel& model) { return model.settings.subroutineAction; },
                    ":Sub\r\nReturn"},
        SettingCase{"localised text", joinLines({"L_OK=Fine"}),
                    [](const PublicationModel& model) {
                        // localisedTexts is indexed by the LocalisedText enumerator cast to a
                        // size.
                        return model.localisedTexts[static_cast<std::size_t>(LocalisedText::Ok)];
                    },
                    "Fine"},
        SettingCase{
            "localised text keeps | and 0xB6", joinLines({"l_donwloadfile=a|b\xB6"}),
            [](const PublicationModel& model) {
                // The key is matched as spelled here, in lower case, and this localised value
                // keeps '|' and 0xB6 unconverted.
                return model.localisedTexts[static_cast<std::size_t>(LocalisedText::DownloadFile)];
            },
            "a|b\xB6"},
        SettingCase{
            "marker line with = is not the marker", joinLines({"MASTERPAGE=x", "PAGECOLOR=5"}),
            [](const PublicationModel& model) { return show(model.pages[0].background.colour); },
            "16777215"}));

// Even an empty text yields one page: the unnamed page at index 0, which MASTERPAGE selects.
// Settings and the page background take their defaults.
TEST(PublicationTextReaderTest, EmptyTextGivesTheDefaults) {
    const PublicationModel model = read({});
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(model.pages[0].name, "");
    EXPECT_EQ(model.settings.screenHeight, 480);
    EXPECT_EQ(model.settings.windowProperties, 31);
    EXPECT_EQ(model.settings.customFontName, "Arial");
    EXPECT_EQ(model.settings.shapeTransparentColour, ImageOwnTransparentColour);
    EXPECT_FALSE(model.settings.screenColours);
    EXPECT_TRUE(model.localisedTexts[static_cast<std::size_t>(LocalisedText::PleaseWait)].empty());
    EXPECT_TRUE(model.mainMenu.empty());
    const PageBackground& background = model.pages[0].background;
    EXPECT_TRUE(background.showMasterPage);
    EXPECT_EQ(background.colour, 16777215);
    EXPECT_EQ(background.gradientColour1, 16711680);
    EXPECT_EQ(background.gradientColour2, 255);
    EXPECT_EQ(background.gradientAngle, 1);
    EXPECT_FALSE(background.palette);
}

// pages[0] is the unnamed master page. Names are compared without case, and a clash takes the
// lowest free number. "Intro" gives "Intro1", and "intro" clashes with both, so it becomes
// "intro2". A name ending in a number has that number replaced: the second "My page 2" becomes "My
// page 1". "Page1" is taken, so the last page becomes "Page2".
TEST(PublicationTextReaderTest, PagesGetUniqueNames) {
    const PublicationModel model =
        read({"NEWPAGE=Intro", "NEWPAGE=Intro", "NEWPAGE=intro", "NEWPAGE=Page 1", "NEWPAGE=Page 1",
              "NEWPAGE=My page 2", "NEWPAGE=My page 2", "NEWPAGE=Page1"});
    std::vector<std::string> names;
    for (const PageDefinition& page : model.pages)
        names.push_back(page.name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Intro", "Intro1", "intro2", "Page 1", "Page1",
                                               "My page 2", "My page 1", "Page2"}));
}

// The first copy keeps "My chapter 7". Copies 2 to 7 take 1 to 6, and page 8 skips the taken 7.
// From then on page k is numbered k, up to "My chapter 20000".
TEST(PublicationTextReaderTest, ManyPagesOfOneNameStayUnique) {
    std::string text;
    for (int index = 0; index < 20000; ++index)
        text += "NEWPAGE=My chapter 7\r\n";
    const PublicationReadResult result = readText(text);
    ASSERT_EQ(result.model.pages.size(), 20001u);
    EXPECT_EQ(result.model.pages[1].name, "My chapter 7");
    EXPECT_EQ(result.model.pages[2].name, "My chapter 1");
    EXPECT_EQ(result.model.pages[7].name, "My chapter 6");
    EXPECT_EQ(result.model.pages[8].name, "My chapter 8"); // 7 is taken
    EXPECT_EQ(result.model.pages[20000].name, "My chapter 20000");
}

// PAGECOLOR before any page marker is dropped. MASTERPAGE makes page 0 current, NEWPAGE appends a
// page and makes it current, and a later MASTERPAGE returns to page 0, so the wallpaper lands
// there. PAGEPALETTE fills entries from index 0 with its blank-separated numbers and leaves the
// rest 0. PAGECOLOR=oops keeps the default.
TEST(PublicationTextReaderTest, PageKeysGoToTheCurrentPage) {
    const PublicationModel model =
        read({"PAGECOLOR=1", "MASTERPAGE", "PAGECOLOR=2", "NEWPAGE=One", "PAGESTYLE=2",
              "PGENTERACTION=a\xB6"
              "b",
              "SHOWMASTERPAGE=No", "MASTERPAGE", "PAGEWALLPAPER=back.jpg", "NEWPAGE=Two",
              "PAGEPALETTE=255 65280 ", "PAGECOLOR=oops"});
    ASSERT_EQ(model.pages.size(), 3u);
    EXPECT_EQ(model.pages[0].background.colour, 2);
    EXPECT_EQ(model.pages[0].background.wallpaperFile, "back.jpg");
    EXPECT_EQ(model.pages[1].background.style, 2);
    EXPECT_EQ(model.pages[1].background.enterAction, "a\r\nb");
    EXPECT_FALSE(model.pages[1].background.showMasterPage);
    ASSERT_TRUE(model.pages[2].background.palette);
    const PagePalette& palette = *model.pages[2].background.palette;
    EXPECT_EQ(palette[0], 255);
    EXPECT_EQ(palette[1], 65280);
    EXPECT_EQ(palette[2], 0);
    EXPECT_EQ(palette[255], 0);
    EXPECT_EQ(model.pages[2].background.colour, 16777215);
}

// OBJECTTYPE before any page and NAME before any object are dropped. Of the later types, only 5
// creates an object. After 99, 1 and "abc", keys still go to Box. Numbers are cut to their field's
// width: TABORDER 65537 gives 1 and FILLPATTERN 257 gives 1. Fields never set stay nullopt.
TEST(PublicationTextReaderTest, ObjectKeysGoToTheMostRecentValidObject) {
    const PublicationModel model =
        read({"OBJECTTYPE=5", "NAME=Orphan", "MASTERPAGE", "NAME=NoObjectYet", "OBJECTTYPE=5",
              "NAME=Box", "FILLCOLOR=1", "OBJECTTYPE=99", "FILLCOLOR=255", "OBJECTTYPE=1",
              "LINESTYLE=6", "OBJECTTYPE=abc", "LINESTYLE=9", "TABORDER=65537", "FILLPATTERN=257",
              "FILLMODE=Yes", "VISIBLE=no", "X=-136", "Y=$10"});
    ASSERT_EQ(model.pages[0].objects.size(), 1u);
    const ObjectDefinition& box = model.pages[0].objects[0];
    EXPECT_EQ(box.type, ObjectType::Rectangle);
    EXPECT_EQ(box.name, "Box");
    EXPECT_EQ(box.fillColour, 255);
    EXPECT_EQ(box.lineStyle, 6);
    EXPECT_EQ(box.tabOrder, 1);
    EXPECT_EQ(box.fillPattern, 1);
    EXPECT_EQ(box.transparent, true);
    EXPECT_EQ(box.visible, false);
    EXPECT_EQ(box.enabled, std::nullopt);
    EXPECT_EQ(box.left, -136);
    EXPECT_EQ(box.top, 16);
    EXPECT_EQ(box.width, std::nullopt);
}

// Keys that belong to the object's type go into classKeys in text order, and repeats are kept.
// Keys for another type are dropped, such as PICTSTYLE=1 on type 3 and TEXT on type 4. Variable
// names gain whichever bracket they lack: "Status" becomes "[Status]" and "Url]" becomes "[Url]".
TEST(PublicationTextReaderTest, ClassKeysKeepTextOrderForTheirClassOnly) {
    const PublicationModel model =
        read({"MASTERPAGE", "OBJECTTYPE=3", "TEXT=Line 1\xB6Line 2", "PICTSTYLE=1", "HINT=Press",
              "OBJACTION=GotoPage \"Order\"", "TEXT=Again", "OBJECTTYPE=4", "PICTZOOMFACTOR=5",
              "PICTSTYLE=2", "TEXT=ignored", "OBJECTTYPE=14", "VARNAME=Status",
              "TITLEVARNAME=[Title", "URLVARNAME=Url]", "SCROLLBAR=Yes"});
    const auto& objects = model.pages[0].objects;
    ASSERT_EQ(objects.size(), 3u);

    using Values = std::vector<std::pair<PublicationKey, std::string>>;
    const auto values = [](const ObjectDefinition& object) {
        Values result;
        for (const ObjectKeyValue& entry : object.classKeys)
            result.emplace_back(entry.key, entry.value);
        return result;
    };
    EXPECT_EQ(values(objects[0]), (Values{{PublicationKey::Text, "Line 1\r\nLine 2"},
                                          {PublicationKey::Hint, "Press"},
                                          {PublicationKey::Action, "GotoPage \"Order\""},
                                          {PublicationKey::Text, "Again"}}));
    EXPECT_EQ(values(objects[1]), (Values{{PublicationKey::PictureZoomFactor, "5"},
                                          {PublicationKey::PictureStyle, "2"}}));
    EXPECT_EQ(values(objects[2]), (Values{{PublicationKey::VariableName, "[Status]"},
                                          {PublicationKey::TitleVariableName, "[Title]"},
                                          {PublicationKey::UrlVariableName, "[Url]"},
                                          {PublicationKey::ScrollBar, "Yes"}}));
}

// Line end points are recorded only when Y2 arrives. Object 0 never gets Y2, so it has none. After
// Y2 on object 1, the later X1, Y1 and X2 lines do not change it. Object 2 sees only Y2, so its
// other coordinates are 0. End-point keys are not stored in classKeys, and type 5 ignores them.
TEST(PublicationTextReaderTest, LineEndPointsTakeEffectWithY2) {
    const PublicationModel model =
        read({"MASTERPAGE", "OBJECTTYPE=7", "X1=1", "Y1=2", "X2=3", "OBJECTTYPE=7", "X1=1", "Y1=2",
              "X2=3", "Y2=4", "X1=70", "Y1=80", "X2=90", "OBJECTTYPE=7", "Y2=9", "OBJECTTYPE=5",
              "X1=1", "Y2=2"});
    const auto& objects = model.pages[0].objects;
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_FALSE(objects[0].lineEndPoints);
    ASSERT_TRUE(objects[1].lineEndPoints);
    EXPECT_EQ(objects[1].lineEndPoints->x1, 1);
    EXPECT_EQ(objects[1].lineEndPoints->y1, 2);
    EXPECT_EQ(objects[1].lineEndPoints->x2, 3);
    EXPECT_EQ(objects[1].lineEndPoints->y2, 4);
    // The end points of one line do not carry over to the next.
    ASSERT_TRUE(objects[2].lineEndPoints);
    EXPECT_EQ(objects[2].lineEndPoints->x1, 0);
    EXPECT_EQ(objects[2].lineEndPoints->y2, 9);
    EXPECT_TRUE(objects[1].classKeys.empty());
    EXPECT_FALSE(objects[3].lineEndPoints);
}

// OBJECTTYPE=20 with GROUPBEGIN, and 21 with CONTAINERBEGIN, open a level that later objects join
// as children until the matching end marker. The page itself ends up holding only Group and After.
TEST(PublicationTextReaderTest, GroupsAndContainersHoldTheirObjects) {
    const PublicationModel model = read(
        {"NEWPAGE=One", "OBJECTTYPE=20", "NAME=Group", "GROUPBEGIN", "OBJECTTYPE=5", "NAME=Inside",
         "X=10", "OBJECTTYPE=21", "CONTAINERBEGIN", "OBJECTTYPE=3", "NAME=Deep", "CONTAINEREND",
         "NAME=Renamed", "GROUPEND", "FILLCOLOR=7", "OBJECTTYPE=5", "NAME=After"});
    const auto& objects = model.pages[1].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "Group");
    EXPECT_EQ(objects[1].name, "After");
    ASSERT_EQ(objects[0].children.size(), 2u);
    EXPECT_EQ(objects[0].children[0].left, 10);
    const ObjectDefinition& container = objects[0].children[1];
    ASSERT_EQ(container.children.size(), 1u);
    // After an end marker, keys still go to the most recently created object.
    EXPECT_EQ(container.children[0].name, "Renamed");
    EXPECT_EQ(container.children[0].fillColour, 7);
}

// An end marker with no open level stops reading there, yet the load succeeds. Later lines such as
// TITLE and NEWPAGE are not read.
TEST(PublicationTextReaderTest, EndMarkerAtTopLevelEndsReading) {
    const PublicationModel model = read(
        {"TITLE=Before", "MASTERPAGE", "OBJECTTYPE=5", "GROUPEND", "TITLE=After", "NEWPAGE=Lost"});
    EXPECT_EQ(model.settings.title, "Before");
    EXPECT_EQ(model.pages.size(), 1u);
}

// Levels still open at the end of the text are accepted, and their objects are kept.
TEST(PublicationTextReaderTest, TextMayEndInsideAGroup) {
    const PublicationModel model =
        read({"MASTERPAGE", "OBJECTTYPE=20", "GROUPBEGIN", "OBJECTTYPE=5", "NAME=Last"});
    ASSERT_EQ(model.pages[0].objects.size(), 1u);
    ASSERT_EQ(model.pages[0].objects[0].children.size(), 1u);
    EXPECT_EQ(model.pages[0].objects[0].children[0].name, "Last");
}

// MENUTEXT before any item is dropped. MENUNAME starts an item whose caption defaults to its name.
// A nested MENUBEGIN puts later items under the most recent item. While a menu is open, non-menu
// keys such as TITLE are ignored. MENUSTATE 15 adds, over 7, the bit that makes an item checkable
// and checked. MENUKEY $10000F keeps only 15. After the last MENUEND, "Outside" adds no item.
TEST(PublicationTextReaderTest, MenusNestIntoTheMostRecentItem) {
    const PublicationModel model =
        read({"MENUBEGIN", "MENUTEXT=before any item", "MENUNAME=File", "MENUBEGIN",
              "MENUNAME=Open", "MENUTEXT=^Open [Doc]",
              "MENUACTION=Run\xB6"
              "Exit",
              "MENUSTATE=7", "MENUKEY=$10000F", "MENUVAR=Opened", "MENUIMAGE=open.png",
              "MENUIMTRANSCLR=255", "TITLE=not a menu key", "MENUNAME=Check", "MENUSTATE=15",
              "MENUEND", "MENUNAME=Help", "MENUEND", "MENUNAME=Outside"});
    EXPECT_EQ(model.settings.title, "");
    ASSERT_EQ(model.mainMenu.size(), 2u);
    const MenuItemDefinition& file = model.mainMenu[0];
    EXPECT_EQ(file.name, "File");
    EXPECT_EQ(file.caption, "File");
    EXPECT_TRUE(file.visible());
    EXPECT_TRUE(file.enabled());
    EXPECT_FALSE(file.checkable());
    ASSERT_EQ(file.children.size(), 2u);
    const MenuItemDefinition& open = file.children[0];
    EXPECT_EQ(open.caption, "^Open [Doc]");
    EXPECT_EQ(open.action, "Run\r\nExit");
    EXPECT_TRUE(open.visible());
    EXPECT_TRUE(open.enabled());
    EXPECT_FALSE(open.checkable());
    EXPECT_FALSE(open.checked());
    EXPECT_EQ(open.shortcut, 15);
    EXPECT_EQ(open.checkVariable, "Opened");
    EXPECT_EQ(open.imageFile, "open.png");
    EXPECT_EQ(open.imageTransparentColour, 255);
    EXPECT_TRUE(file.children[1].checkable());
    EXPECT_TRUE(file.children[1].checked());
    EXPECT_EQ(model.mainMenu[1].name, "Help");
    EXPECT_EQ(model.mainMenu[1].imageTransparentColour, ImageOwnTransparentColour);
}

// A second top-level MENUBEGIN starts a new main menu that replaces the old one. A MENUBEGIN
// before any item has no parent, so "Dropped" is discarded and "New" has no children.
TEST(PublicationTextReaderTest, SecondMainMenuReplacesTheFirst) {
    const PublicationModel model =
        read({"MENUBEGIN", "MENUNAME=Old", "MENUEND", "MENUBEGIN", "MENUBEGIN", "MENUNAME=Dropped",
              "MENUEND", "MENUNAME=New", "MENUEND"});
    ASSERT_EQ(model.mainMenu.size(), 1u);
    EXPECT_EQ(model.mainMenu[0].name, "New");
    EXPECT_TRUE(model.mainMenu[0].children.empty());
}

// Without trayPublication, the whole TRAYMENUBEGIN block, nested menu included, is skipped, and
// reading resumes so TITLE is still taken. With the option, the block fills trayMenu and the main
// menu is read as before.
TEST(PublicationTextReaderTest, TrayMenuOnlyForTrayPublications) {
    const std::initializer_list<std::string> lines = {
        "MENUBEGIN",    "MENUNAME=Main", "MENUEND", "TRAYMENUBEGIN",  "MENUNAME=Show", "MENUBEGIN",
        "MENUNAME=Sub", "MENUEND",       "MENUEND", "MENUNAME=Stray", "TITLE=Title"};
    PublicationReadOptions trayPublication;
    trayPublication.trayPublication = true;
    const PublicationModel application = read(lines);
    ASSERT_EQ(application.mainMenu.size(), 1u);
    EXPECT_EQ(application.mainMenu[0].name, "Main");
    EXPECT_TRUE(application.trayMenu.empty());
    EXPECT_EQ(application.settings.title, "Title");

    const PublicationModel tray = read(lines, trayPublication);
    ASSERT_EQ(tray.trayMenu.size(), 1u);
    EXPECT_EQ(tray.trayMenu[0].name, "Show");
    ASSERT_EQ(tray.trayMenu[0].children.size(), 1u);
    EXPECT_EQ(tray.mainMenu.size(), 1u);
}

TEST(PublicationTextReaderTest, EmbeddedFilesOnlyInATestRun) {
    // The value splits at its first '=' into a file name and a path, and the name is stored
    // upper-cased.
    const std::initializer_list<std::string> lines = {"EMBEDDEDFILES=logo.png=C:\\pub\\logo.png"};
    EXPECT_TRUE(read(lines).embeddedFiles.empty());
    PublicationReadOptions testRun;
    testRun.testRun = true;
    const PublicationModel testRunModel = read(lines, testRun);
    EXPECT_EQ(testRunModel.embeddedFiles.find("LOGO.PNG"), "C:\\pub\\logo.png");
}

// The text has no CR LF, so it is a single 5000-byte line. Progress is reported at every 2048
// bytes read and once more with the total: 2048, 4096, 5000.
TEST(PublicationTextReaderTest, ReportsProgressInChunks) {
    std::vector<std::uint64_t> reports;
    PublicationReadOptions options;
    options.progress = [&reports](std::uint64_t bytes) { reports.push_back(bytes); };
    const std::string text = "TITLE=" + std::string(5000 - 6, 'a');
    MemoryInputStream stream(text);
    ASSERT_TRUE(readPublicationText(stream, options).success);
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{2048, 4096, 5000}));
}

// Serves the prefix, then throws StreamError where a normal stream would return 0 at its end.
// prefix_ is declared before inner_, so it is built before inner_ is constructed from it.
class FailingStream final : public InputStream {
public:
    explicit FailingStream(std::string prefix) : prefix_(std::move(prefix)), inner_(prefix_) {}
    std::size_t read(char* buffer, std::size_t count) override {
        const std::size_t taken = inner_.read(buffer, count);
        if (taken == 0) throw StreamError("The package entry is damaged.");
        return taken;
    }

private:
    std::string prefix_;
    MemoryInputStream inner_;
};

// The StreamError message becomes the errorMessage. The model keeps what was parsed before the
// throw.
TEST(PublicationTextReaderTest, StreamErrorFailsTheLoad) {
    FailingStream stream(joinLines({"TITLE=Partial"}));
    const PublicationReadResult result = readPublicationText(stream);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage, "The package entry is damaged.");
    EXPECT_EQ(result.model.settings.title, "Partial");
}

// Text whose lines end in lone LFs, with no CR LF, fails with a message about it.
TEST(PublicationTextReaderTest, LinesEndedByLineFeedsAloneFailTheLoad) {
    const PublicationReadResult lineFeeds = readText("TITLE=Demo\nSTARTUPACTION=Exit\n");
    EXPECT_FALSE(lineFeeds.success);
    EXPECT_NE(lineFeeds.errorMessage.find("line feed alone"), std::string::npos);

    // A line feed inside a value that no key follows is the value's own.
    const PublicationReadResult inValue = readText("TITLE=Two\nlines\r\nAUTHOR=Me\r\n");
    // Here the LF is followed by "lines", which is not a key, so it stays in the title. The CR
    // LF-separated AUTHOR line is still read.
    ASSERT_TRUE(inValue.success) << inValue.errorMessage;
    EXPECT_EQ(inValue.model.settings.title, "Two\nlines");
    EXPECT_EQ(inValue.model.settings.author, "Me");
}

// Builds `depth` nested groups, with the innermost object at the bottom. MaximumPublicationNesting
// levels load, one more fails with a "levels deep" message.
TEST(PublicationTextReaderTest, NestingIsBounded) {
    const auto nested = [](std::size_t depth) {
        std::string text = "MASTERPAGE\r\n";
        for (std::size_t level = 0; level < depth; ++level)
            text += "OBJECTTYPE=20\r\nGROUPBEGIN\r\n";
        return text + "OBJECTTYPE=5\r\nNAME=Innermost\r\n";
    };
    const PublicationReadResult deepest = readText(nested(MaximumPublicationNesting));
    ASSERT_TRUE(deepest.success) << deepest.errorMessage;
    const ObjectDefinition* object = &deepest.model.pages[0].objects.at(0);
    for (std::size_t level = 0; level < MaximumPublicationNesting; ++level)
        object = &object->children.at(0);
    EXPECT_EQ(object->name, "Innermost");

    const PublicationReadResult tooDeep = readText(nested(MaximumPublicationNesting + 1));
    EXPECT_FALSE(tooDeep.success);
    EXPECT_NE(tooDeep.errorMessage.find("levels deep"), std::string::npos);
}

} // namespace
} // namespace tomelet
