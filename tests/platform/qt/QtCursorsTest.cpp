#include "platform/qt/QtCursors.h"

#include "BuildFolders.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

const std::string fixtures = std::string(TOMELET_SOURCE_DIR) + "/tests/imaging/data/";

TEST(QtCursorsTest, CursorFilesReplaceTheirSlotsWithTheirHotSpot) {
    testing::qtApplication();
    QtCursors cursors;
    EXPECT_EQ(cursors.cursor(CursorSlot::Application).shape(), Qt::ArrowCursor);
    EXPECT_EQ(cursors.cursor(CursorSlot::HotSpot).shape(), Qt::PointingHandCursor);

    // The fixture's largest image is 32 x 32 with its hot spot at (3, 4).
    ASSERT_TRUE(cursors.load(CursorSlot::HotSpot, testing::readFile(fixtures + "cur-multi.cur"),
                             "hand.cur"));
    const QCursor& hand = cursors.cursor(CursorSlot::HotSpot);
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(hand.hotSpot(), QPoint(3, 4));

    // Any picture serves, pointing with its top-left corner.
    ASSERT_TRUE(
        cursors.load(CursorSlot::Drag, testing::readFile(fixtures + "bmp-24.bmp"), "drag.bmp"));
    EXPECT_EQ(cursors.cursor(CursorSlot::Drag).hotSpot(), QPoint(0, 0));

    EXPECT_FALSE(cursors.load(CursorSlot::Application, "not a cursor", "broken.cur"));
    EXPECT_EQ(cursors.cursor(CursorSlot::Application).shape(), Qt::ArrowCursor);
    cursors.reset();
    EXPECT_EQ(cursors.cursor(CursorSlot::HotSpot).shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace tomelet
