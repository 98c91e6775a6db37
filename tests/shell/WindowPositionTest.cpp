/*
 * Tests how a window's place is kept in a registry value and taken back. The free functions split
 * a key into root, path and value name, write and read the "left,top,width,height,maximized" text,
 * and pull a coordinate back onto the desktop. The fixture tests close a window to store its
 * place, start a second to read it, and seed the registry with a place beyond the desktop.
 */
#include "shell/SavedWindowPosition.h"
#include "tests/support/WorkFormFixture.h"

namespace tomelet {
namespace {

TEST(SavedWindowPositionTest, KeyNamesRootPathAndValue) {
    struct Case {
        std::string key;
        RegistryRoot root;
        std::string path;
        std::string value;
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\Acme\\Window", RegistryRoot::LocalMachine, "Software\\Acme",
         "Window"},
        {"hkey_users\\Place", RegistryRoot::Users, "", "Place"},
        // The part before the first "\" is always the root's name.
        {"Software\\Acme\\Window", RegistryRoot::CurrentUser, "Acme", "Window"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        const std::optional<WindowPositionValue> value = windowPositionValue(testCase.key);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->root, testCase.root);
        EXPECT_EQ(value->keyPath, testCase.path);
        EXPECT_EQ(value->valueName, testCase.value);
    }
    // An empty key, a key with no separator and a key ending in a separator (no value name) all
    // give no value.
    for (const char* unusable : {"", "NoSeparator", "HKEY_USERS\\Key\\"})
        EXPECT_FALSE(windowPositionValue(unusable)) << unusable;
}

TEST(SavedWindowPositionTest, TextRoundTripsAndForgivesItsFields) {
    EXPECT_EQ(windowPositionText(-5, 20, 640, 480, true), "-5,20,640,480,1");
    // Quotes and spaces around a field are tolerated; a field that is not a number, "x", leaves
    // only that field unset.
    const SavedWindowPosition read = readWindowPosition("\"10\", 20 ,x,480,1");
    EXPECT_EQ(read.left, 10);
    EXPECT_EQ(read.top, 20);
    EXPECT_FALSE(read.width);
    EXPECT_EQ(read.height, 480);
    EXPECT_TRUE(read.maximized);
    // Fields missing from the text stay unset, and maximized reads as false.
    const SavedWindowPosition shortText = readWindowPosition("7");
    EXPECT_EQ(shortText.left, 7);
    EXPECT_FALSE(shortText.top);
    EXPECT_FALSE(shortText.maximized);
    // A coordinate past the desktop is pulled back so the window's far edge meets the edge: 1920 −
    // 640 = 1280. A window wider than the desktop goes to 0, and 1920, equal to the extent, is
    // left as it is.
    EXPECT_EQ(keptOnDesktop(5000, 1920, 640), 1280);
    EXPECT_EQ(keptOnDesktop(5000, 1920, 4000), 0);
    EXPECT_EQ(keptOnDesktop(1920, 1920, 640), 1920);
}

class WindowPositionTest : public testing::WorkFormFixture {
protected:
    TWorkForm& windowWith(const std::string& properties) {
        return createWindow(
            "TITLE=Placed\nSCREENWIDTH=200\nSCREENHEIGHT=100\nWINDOWPROPS=" + properties +
            "\nWINDOWREGKEY=HKEY_CURRENT_USER\\Software\\Test\\Place\nNEWPAGE=One\n");
    }

    // Writes a string value at the same key that windowWith gives the windows through
    // WINDOWREGKEY.
    void save(const std::string& text) {
        registry_.write(RegistryRoot::CurrentUser, "Software\\Test", "Place",
                        {RegistryValueType::String, text, 0});
    }
};

TEST_F(WindowPositionTest, ClosingSavesThePlaceAndTheNextStartTakesItBack) {
    // Property bits 31 include the sizing border and movable, so both the move and the resize
    // take.
    TWorkForm& first = windowWith("31");
    showAndStart();
    first.move(30, 40);
    first.resize(220, 110);
    processUntil([&] { return first.pos() == QPoint(30, 40); });
    first.requestClose(ShutdownSource::Tomelet);
    ASSERT_TRUE(processUntil([this] { return closed_; }));
    const RegistryOutcome stored =
        registry_.read(RegistryRoot::CurrentUser, "Software\\Test", "Place");
    ASSERT_TRUE(stored.value);
    // The trailing 0 records that the window was not maximized.
    EXPECT_EQ(stored.value->data, "30,40,220,110,0");

    TWorkForm& second = windowWith("31");
    // Read before showAndStart: the stored place is applied when the window is created.
    EXPECT_EQ(second.pos(), QPoint(30, 40));
    EXPECT_EQ(second.size(), QSize(220, 110));
    EXPECT_EQ(second.pageArea(), QRect(0, 0, 220, 110));
}

TEST_F(WindowPositionTest, PlaceBeyondTheDesktopComesBackAndFixedSizesStay) {
    save("5000,5000,640,480,0");
    // 29 is 31 without bit 2, the sizing border, so the saved 640 x 480 is not applied.
    const TWorkForm& window = windowWith("29");
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(window.size(), QSize(200, 100)) << "a window without a sizing border keeps its size";
    // Both saved coordinates, 5000, lie past the desktop, so each is pulled back by the frame's
    // full width or height.
    EXPECT_EQ(window.pos(), QPoint(desktop.width() - window.frameGeometry().width(),
                                   desktop.height() - window.frameGeometry().height()));
}

} // namespace
} // namespace tomelet
