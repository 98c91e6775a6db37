#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/pictures/TTomeletPicture.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QImage>

namespace tomelet::testing {
namespace {

// A picture and a rectangle on the current page; the picture shows "tall.png" (30 x 50), and
// beside them that picture again, at 400 % with scroll bars. A second page shows nothing.
class PictureCommandsTest : public ScriptedWindowFixture {
protected:
    PictureCommandsTest() {
        tall_ = writePicture("tall.png", QImage(30, 50, QImage::Format_RGB32));
        wide_ = writePicture("wide.png", QImage(70, 20, QImage::Format_RGB32));
        createScriptedWindow("TITLE=Pictures\n"
                             "SCREENWIDTH=400\n"
                             "SCREENHEIGHT=300\n"
                             "SHOWERRORS=No\n"
                             "NEWPAGE=One\n"
                             "OBJECTTYPE=4\n"
                             "NAME=Pic\n"
                             "X=10\nY=10\nW=100\nH=80\n"
                             "FILENAME=" +
                             tall_ +
                             "\n"
                             "OBJECTTYPE=5\n"
                             "NAME=Box\n"
                             "X=150\nY=10\nW=50\nH=50\n"
                             "OBJECTTYPE=4\n"
                             "NAME=Scrolled\n"
                             "X=10\nY=100\nW=100\nH=80\n"
                             "SCROLLBAR=Yes\n"
                             "PICTZOOMFACTOR=400\n"
                             "FILENAME=" +
                             tall_ +
                             "\n"
                             "NEWPAGE=Two\n");
        window_->pageList().setPageIndex(1);
    }

    TTomeletPicture& picture(std::string_view name = "Pic") {
        return dynamic_cast<TTomeletPicture&>(*FindObject(window_->pageList(), {}, name).object);
    }

    std::string info(std::string_view name, std::string_view type) {
        run("GetObjectInfo \"" + std::string(name) + "\" \"" + std::string(type) + "\" \"[Info]\"");
        return variable("Info");
    }

    std::string tall_;
    std::string wide_;
};

TEST_F(PictureCommandsTest, PictureMagnifySetsTheZoomOfPicturesOnly) {
    struct Case {
        std::string script;
        int zoom;
        std::string lastError;
    };
    const std::string notFound = "\"Nowhere\"||" + GetMessageText(MessageId::ObjectDoesNotExist);
    const Case cases[] = {
        {"PictureMagnify \"Pic\" \"250\"", 250, ""},
        {"PictureMagnify \"pic\" \"5\"", 10, ""},
        {"PictureMagnify \"Pic\" \"-150\"", 150, ""},
        {"PictureMagnify \"Pic\" \"2*60\"", 120, ""},
        {"PictureMagnify \"Pic\" \"many\"", 10, ""},
        {"PictureMagnify \"Pic\" \"-2147483648\"", 2147483647, ""},
        {"PictureMagnify \"Pic\" \"75\"\nPictureMagnify \"Box\" \"300\"", 75, ""},
        {"PictureMagnify \"Pic\" \"60\"\nPictureMagnify \"Nowhere\" \"300\"", 60, notFound},
    };
    for (const Case& each : cases) {
        run("SetVar \"[LastError]\" \"before\"\n" + each.script);
        EXPECT_EQ(picture().ZoomFactor(), each.zoom) << each.script;
        EXPECT_EQ(variable("LastError"), each.lastError) << each.script;
    }
    EXPECT_NE(
        scripting_->registry().implementationListing().find("PictureMagnify\t122\timplemented\n"),
        std::string::npos);
}

TEST_F(PictureCommandsTest, ScriptsReadAndSetThePicturesFile) {
    struct Case {
        std::string script;
        std::string_view object;
        std::string_view infoType;
        std::string expected;
    };
    const std::string missing = (folder_ / "missing.png").string();
    const Case cases[] = {
        {"", "Pic", "ImageWidth", "30"},
        {"", "Pic", "imageheight", "50"},
        {"", "Pic", "FileName", tall_},
        {"", "Box", "ImageWidth", ""},
        {"", "Box", "ImageHeight", ""},
        {"SetObjectFileName \"Pic\" \"" + wide_ + "\"", "Pic", "ImageWidth", "70"},
        {"", "Pic", "FileName", wide_},
        {"SetObjectFileName \"Pic\" \"" + missing + "\"", "Pic", "ImageHeight", "0"},
        {"", "Pic", "FileName", missing},
    };
    for (const Case& each : cases) {
        run("SetVar \"[LastError]\" \"\"\n" + each.script);
        EXPECT_EQ(info(each.object, each.infoType), each.expected)
            << each.script << " " << each.infoType;
        EXPECT_EQ(variable("LastError"), "") << each.script;
    }
}

TEST_F(PictureCommandsTest, RefreshObjectLoadsAChangedFileAgain) {
    EXPECT_EQ(info("Pic", "ImageWidth"), "30");
    writePicture("tall.png", QImage(33, 50, QImage::Format_RGB32));
    EXPECT_EQ(info("Pic", "ImageWidth"), "30");
    run("RefreshObject \"Pic\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(info("Pic", "ImageWidth"), "33");
    run("RefreshObject \"Nowhere\"");
    EXPECT_EQ(variable("LastError"),
              "\"Nowhere\"||" + GetMessageText(MessageId::ObjectDoesNotExist));
}

TEST_F(PictureCommandsTest, AScrollBoxComesWithItsPageAndGoesWithIt) {
    showAndStart();
    ASSERT_NE(picture("Scrolled").ScrollBox(), nullptr);
    run("GotoPage \"Two\"");
    ASSERT_TRUE(processUntil([this] { return page() == 2; }));
    EXPECT_EQ(picture("Scrolled").ScrollBox(), nullptr);
    run("GotoPage \"One\"");
    ASSERT_TRUE(processUntil([this] { return page() == 1; }));
    EXPECT_NE(picture("Scrolled").ScrollBox(), nullptr);
}

} // namespace
} // namespace tomelet::testing
