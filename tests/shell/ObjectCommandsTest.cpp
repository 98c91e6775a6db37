/*
 * Tests the script commands that find, show, move, size, restack and inspect objects, and how
 * lines and polygons report their places and pictures. The fixture builds a player window from a
 * publication and makes page One current. It offers object to fetch a widget by name through
 * FindObject, info to read a property through GetObjectInfo into [Info], and notFound for the
 * expected error text. ShapeObjectCommandsTest reuses it with a publication of lines, a container
 * and a polygon, and writes a test picture in its constructor.
 */
#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "objects/shapes/TTomeletPolygon.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QApplication>
#include <QPainter>

namespace tomelet::testing {
namespace {

// Objects on the master page, on two pages and inside a container; page One is current.
constexpr std::string_view Publication = "TITLE=Objects\n"
                                         "SCREENWIDTH=400\n"
                                         "SCREENHEIGHT=300\n"
                                         "SHOWERRORS=No\n"
                                         "MASTERPAGE\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Banner\n"
                                         "X=0\nY=0\nW=400\nH=20\n"
                                         "NEWPAGE=One\n"
                                         "SHOWMASTERPAGE=Yes\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Box\n"
                                         "X=10\nY=30\nW=50\nH=40\n"
                                         "FILLCOLOR=255\nLINEWIDTH=2\nLINECOLOR=65280\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Shared\n"
                                         "X=100\nY=30\nW=20\nH=20\n"
                                         "OBJECTTYPE=21\n"
                                         "NAME=Holder\n"
                                         "X=200\nY=100\nW=150\nH=150\n"
                                         "CONTAINERBEGIN\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Inner\n"
                                         "X=5\nY=6\nW=30\nH=30\n"
                                         "CONTAINEREND\n"
                                         "NEWPAGE=Two\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Shared\n"
                                         "X=1\nY=2\nW=3\nH=4\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Elsewhere\n"
                                         "X=1\nY=2\nW=3\nH=4\n"
                                         "OBJECTTYPE=15\n"
                                         "NAME=Tick\n";

class ObjectCommandsTest : public ScriptedWindowFixture {
protected:
    // The publication is a parameter so the shape fixture can pass its own; index 1 is page One,
    // since the master page is index 0.
    explicit ObjectCommandsTest(std::string_view publication = Publication) {
        createScriptedWindow(publication);
        window_->pageList().setPageIndex(1);
    }

    // Throws instead of dereferencing an empty reference, so a wrong name fails the test with that
    // name in the message.
    TTomeletObj& object(std::string_view name) {
        const ObjectReference found = FindObject(window_->pageList(), {}, name);
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found.object;
    }

    // Each call overwrites [Info]; a failed lookup leaves it empty, as the chaining test shows.
    std::string info(std::string_view name, std::string_view type) {
        run("GetObjectInfo \"" + std::string(name) + "\" \"" + std::string(type) + "\" \"[Info]\"");
        return variable("Info");
    }

    // Builds LastError's text for a missing object: the quoted name, two bars, then message 251's
    // text.
    static std::string notFound(std::string_view name) {
        return "\"" + std::string(name) + "\"||" + GetMessageText(251);
    }
};

TEST_F(ObjectCommandsTest, NamesResolveToTheCurrentPageFirstThenPageOrder) {
    // Both pages hold a Shared and the current page One wins, which its width of 20 rather than 3
    // confirms; lookup also ignores case.
    const ObjectReference shared = FindObject(window_->pageList(), {}, "SHARED");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared.pageIndex, 1);
    EXPECT_EQ(shared.object->width(), 20);
    // Elsewhere exists only on page Two, so the search goes on past the current page, and Banner
    // is found on the master page at index 0.
    EXPECT_EQ(FindObject(window_->pageList(), {}, "elsewhere").pageIndex, 2);
    EXPECT_EQ(FindObject(window_->pageList(), {}, "Banner").pageIndex, 0);
    // Objects inside a container are found too, and their parent widget is the container.
    EXPECT_EQ(FindObject(window_->pageList(), {}, "Inner").object->parentWidget(),
              &object("Holder"));
    EXPECT_FALSE(FindObject(window_->pageList(), {}, "Nobody"));

    // A window that holds an object of that name comes before every page.
    TTomeletBackground& windowBackground = window_->pageList().page(2)->background();
    // Given page Two's background as a window, its Shared wins over page One's, and the reference
    // reports page index -1.
    const ObjectReference onWindow = FindObject(window_->pageList(), {&windowBackground}, "Shared");
    EXPECT_EQ(onWindow.pageIndex, -1);
    EXPECT_EQ(onWindow.object->width(), 3);
}

TEST_F(ObjectCommandsTest, ShowHideEnableDisableMoveAndSize) {
    // Hiding and disabling show both through GetObjectInfo and on the widget itself.
    run("HideObject \"Box\" \"\" \"0\"\nDisableObject \"Box\"");
    EXPECT_EQ(info("Box", "Visible"), "False");
    EXPECT_EQ(info("Box", "Enabled"), "False");
    EXPECT_FALSE(object("Box").isEnabled());
    run("ShowObject \"Box\" \"\" \"0\"\nEnableObject \"Box\"");
    EXPECT_FALSE(object("Box").isHidden());
    EXPECT_TRUE(object("Box").EnabledState());

    // Arguments are numeric expressions; what does not read counts as 0.
    run("MoveObject \"Box\" \"3*4\" \"x\"\nSizeObject \"Box\" \"70\" \"20+5\"");
    // 3*4 gives x 12, the unreadable x gives y 0, and the size is 70 by 20+5.
    EXPECT_EQ(object("Box").geometry(), QRect(12, 0, 70, 25));
    run("MoveObject \"Inner\" \"7\" \"8\"");
    // A container's child takes coordinates relative to the container.
    EXPECT_EQ(object("Inner").pos(), QPoint(7, 8));

    // A timer neither moves nor shows.
    run("MoveObject \"Tick\" \"50\" \"60\"\nShowObject \"Tick\" \"\" \"0\"");
    // Tick keeps its 0,0 place and stays hidden.
    EXPECT_EQ(object("Tick").pos(), QPoint(0, 0));
    EXPECT_TRUE(object("Tick").isHidden());

    // An object of a page not on show only changes its state.
    run("HideObject \"Elsewhere\" \"\" \"0\"");
    EXPECT_TRUE(object("Elsewhere").isHidden());
}

TEST_F(ObjectCommandsTest, StackingOrderKeepsTheMasterLayerBehind) {
    TTomeletBackground& page = window_->pageList().page(1)->background();
    // Puts the master layer into page One's background, so there is a master layer to keep at the
    // bottom.
    window_->pageList().applyMasterPage(1);
    run("ObjectToBack \"Holder\"");
    const QObjectList& order = page.children();
    // ObjectToBack puts Holder at index 1, just above the master layer rather than below it.
    EXPECT_TRUE(dynamic_cast<TTomeletBackground*>(order.front())) << "master layer at the bottom";
    EXPECT_EQ(order.at(1), &object("Holder"));
    run("ObjectToFront \"Holder\"");
    // ObjectToFront makes Holder the last child, drawn on top of the others.
    EXPECT_EQ(page.children().back(), &object("Holder"));
    EXPECT_EQ(variable("LastError"), "");
}

TEST_F(ObjectCommandsTest, HandlesAreNumbersAndATimerHasNone) {
    run("GetObjectHandle \"Box\" \"[First]\"\nGetObjectHandle \"Shared\" \"[Second]\"");
    EXPECT_NE(variable("First"), variable("Second"));
    // std::stoul throws on text that is not a number, so this also checks the handle is numeric;
    // Box and Shared must differ and be non-zero.
    EXPECT_GT(std::stoul(variable("First")), 0u);
    run("GetObjectHandle \"Tick\" \"[Timer]\"");
    // Tick reports 0 as its handle.
    EXPECT_EQ(variable("Timer"), "0");
}

TEST_F(ObjectCommandsTest, AfterChainingTheyFindTheNextPublicationsObjects) {
    // Chaining closes the current publication and loads the next one into the same window, while
    // run and variable keep working across it.
    ASSERT_TRUE(window_->beginChaining(true));
    window_->closeForChaining(false);
    window_->createFromPublication(publicationModel("TITLE=Next\nNEWPAGE=Only\nOBJECTTYPE=5\n"
                                                    "NAME=Fresh\nX=7\nY=8\nW=9\nH=10\n"),
                                   {});
    // Fresh is found in the new publication and Box from the old one is gone: info returns empty
    // and LastError names Box.
    EXPECT_EQ(info("Fresh", "Left"), "7");
    EXPECT_EQ(info("Box", "Left"), "");
    EXPECT_EQ(variable("LastError"), notFound("Box"));
}

// Shapes whose place and file are their own: lines are placed by their end points, and a
// polygon takes a picture whose opaque area becomes its figure.
class ShapeObjectCommandsTest : public ObjectCommandsTest {
protected:
    // Rule is a horizontal line with a 6-pixel pen, Post a vertical 1-pixel one, Arrow a line
    // inside the Frame container, and Piece a polygon given by POINTS.
    ShapeObjectCommandsTest()
        : ObjectCommandsTest("TITLE=Shapes\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
                             "NEWPAGE=One\n"
                             "OBJECTTYPE=7\nNAME=Rule\nLINEWIDTH=6\n"
                             "X1=20\nY1=200\nX2=120\nY2=200\n"
                             "OBJECTTYPE=7\nNAME=Post\nLINEWIDTH=1\n"
                             "X1=300\nY1=20\nX2=300\nY2=90\n"
                             "OBJECTTYPE=21\nNAME=Frame\nX=200\nY=100\nW=150\nH=150\n"
                             "CONTAINERBEGIN\n"
                             "OBJECTTYPE=7\nNAME=Arrow\nLINEWIDTH=3\nENDCAPS=512\n"
                             "X1=50\nY1=60\nX2=10\nY2=20\n"
                             "CONTAINEREND\n"
                             "OBJECTTYPE=23\nNAME=Piece\nX=10\nY=10\nW=50\nH=50\n"
                             "POINTS=3,0,0,5,0,0,5\nPICTSTYLE=1\n") {
        // A blue square on magenta paper, which fills the bottom-left pixel and so is the
        // picture's own transparent colour.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        painter.fillRect(10, 5, 20, 20, Qt::blue);
        painter.end();
        // The picture file is written for each test, and its path is what SetObjectFileName
        // receives.
        picturePath_ = writePicture("square.png", picture);
    }

    std::string picturePath_;
};

TEST_F(ShapeObjectCommandsTest, LinesArePlacedByTheBoxOfTheirEndPoints) {
    struct Case {
        std::string_view object;
        std::string_view type;
        std::string expected;
    };
    // Rule: 20 to 120 gives width 100 and equal Y values give height 0. Post: 20 to 90 gives
    // height 70. Arrow: corners 10,20 and 50,60 give 40 by 40, and AbsLeft and AbsTop add Frame's
    // 200,100 to give 210,120.
    const Case cases[] = {
        // A wide horizontal line: the pen's width is not its height.
        {"Rule", "Left", "20"},
        {"Rule", "Top", "200"},
        {"Rule", "Width", "100"},
        {"Rule", "Height", "0"},
        {"Rule", "AbsLeft", "20"},
        {"Rule", "AbsTop", "200"},
        {"Post", "Left", "300"},
        {"Post", "Width", "0"},
        {"Post", "Height", "70"},
        // Drawn from bottom-right to top-left inside a container, with an arrow head.
        {"Arrow", "Left", "10"},
        {"Arrow", "Top", "20"},
        {"Arrow", "Width", "40"},
        {"Arrow", "Height", "40"},
        {"Arrow", "AbsLeft", "210"},
        {"Arrow", "AbsTop", "120"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(info(test.object, test.type), test.expected) << test.object << " " << test.type;
    // The controls are larger than the segments: they hold the pen and the arrow head.
    EXPECT_EQ(object("Rule").height(), 6);
    EXPECT_GT(object("Arrow").width(), 40);
}

TEST_F(ShapeObjectCommandsTest, APolygonTakesAPictureByScriptAndNamesIt) {
    // LastError is set first, so an empty result proves the command ran and cleared it.
    run("SetVar \"[LastError]\" \"before\"\nSetObjectFileName \"Piece\" \"" + picturePath_ + "\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(info("Piece", "FileName"), picturePath_);
    // The figure is now the picture's blue square: the object takes the picture's size.
    auto& piece = dynamic_cast<TTomeletPolygon&>(object("Piece"));
    EXPECT_TRUE(piece.ImageRgnOK());
    // The object keeps its 10,10 position but takes the picture's 40x30 size, and the POINTS
    // figure is dropped.
    EXPECT_EQ(piece.geometry(), QRect(10, 10, 40, 30));
    EXPECT_TRUE(piece.points().empty());

    // An empty file name removes the picture without an error, and the image region is no longer
    // valid.
    run("SetObjectFileName \"Piece\" \"\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(info("Piece", "FileName"), "");
    EXPECT_FALSE(piece.ImageRgnOK());
}

} // namespace
} // namespace tomelet::testing
