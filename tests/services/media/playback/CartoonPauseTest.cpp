#include "pages/CartoonPause.h"

#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTomeletBackground.h"
#include "tests/services/media/playback/MediaFiles.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QEvent>

namespace tomelet {
namespace {

// Records whether the cartoons were held while `watched` received events of one type.
class PauseWitness final : public QObject {
public:
    PauseWitness(QObject& watched, QEvent::Type type) : type_(type) {
        watched.installEventFilter(this);
    }

    bool seen = false;
    bool heldEachTime = true;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            seen = true;
            heldEachTime = heldEachTime && CartoonPause::active();
        }
        return false;
    }

private:
    QEvent::Type type_;
};

class CartoonPauseTest : public testing::ScriptedWindowFixture {
protected:
    CartoonPauseTest() {
        createScriptedWindow("TITLE=Cartoons\nSCREENWIDTH=640\nSCREENHEIGHT=480\nSHOWERRORS=No\n"
                             "NEWPAGE=One\n"
                             "OBJECTTYPE=5\nNAME=Box\nX=10\nY=30\nW=50\nH=40\n"
                             "OBJECTTYPE=5\nNAME=Hidden\nX=100\nY=30\nW=50\nH=40\nVISIBLE=No\n"
                             "NEWPAGE=Two\n");
        showAndStart();
        const std::string cartoon = testing::cartoonFile(folder_.path(), 4);
        run("PlayCartoonFile \"10\" \"10\" \"600\" \"10\" \"!" + cartoon +
            "\" \"1\" \"5\" \"Loop\"");
        processUntil([this] {
            for (QWidget* child : window_->findChildren<QWidget*>())
                if (child->size() == QSize(20, 10) && child->isVisible()) sprite_ = child;
            return sprite_ != nullptr;
        });
    }
    ~CartoonPauseTest() override { run("StopMedia \"\""); }

    TTomeletObj& object(std::string_view name) {
        const ObjectReference found = FindObject(window_->pageList(), {}, name);
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found.object;
    }

    QWidget* sprite_ = nullptr;
};

TEST_F(CartoonPauseTest, APausedCartoonHoldsItsPlaceAndGoesOnAfterwards) {
    ASSERT_NE(sprite_, nullptr);
    const QPoint start = sprite_->pos();
    ASSERT_TRUE(processUntil([&] { return sprite_->pos() != start; })) << "the cartoon moves";
    QPoint held;
    {
        const CartoonPause pause;
        held = sprite_->pos();
        // Dozens of five-millisecond ticks, and whatever the worker had sent before.
        processUntil([] { return false; }, 300);
        EXPECT_EQ(sprite_->pos(), held);
        EXPECT_TRUE(sprite_->isVisible());
    }
    EXPECT_TRUE(processUntil([&] { return sprite_->pos() != held; }));
}

TEST_F(CartoonPauseTest, CartoonsHoldWhilePagesChangeAndObjectsMoveSizeShowOrHide) {
    ASSERT_NE(sprite_, nullptr);
    struct Case {
        std::string_view script;
        std::string_view watched;
        QEvent::Type event;
    };
    const Case cases[] = {
        {"MoveObject \"Box\" \"200\" \"200\"", "Box", QEvent::Move},
        {"SizeObject \"Box\" \"80\" \"90\"", "Box", QEvent::Resize},
        {"HideObject \"Box\" \"\" \"\"", "Box", QEvent::Hide},
        {"ShowObject \"Hidden\" \"\" \"\"", "Hidden", QEvent::Show},
        {"GotoPage \"Two\"", "Two", QEvent::Show},
    };
    for (const Case& operation : cases) {
        QObject* watched = operation.watched == "Two"
                               ? static_cast<QObject*>(&window_->pageList().page(2)->background())
                               : &object(operation.watched);
        const PauseWitness witness(*watched, operation.event);
        run(operation.script);
        EXPECT_TRUE(witness.seen) << operation.script;
        EXPECT_TRUE(witness.heldEachTime) << operation.script;
        EXPECT_FALSE(CartoonPause::active()) << operation.script;
    }
}

} // namespace
} // namespace tomelet
