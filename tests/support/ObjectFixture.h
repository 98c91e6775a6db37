#pragma once

#include "engine/VariableStore.h"
#include "objects/core/ObjectEnvironment.h"
#include "objects/core/ObjectFactory.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "package/Package.h"
#include "package/imagecache/ImageCache.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/qt/QtFonts.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tomelet::testing {

// One script an object started, as the interpreter would receive it.
struct ObjectScriptRun {
    std::string script;
    std::uint8_t flags = 0;
    std::uint8_t source = 0;
    std::string name;
};

// What objects need of a publication, recorded instead of run: the scripts they start, a
// variable store of their own and the image cache over a package-less disk.
class RecordingObjectEnvironment final : public ObjectEnvironment {
public:
    RecordingObjectEnvironment()
        : images_(package_, [this](std::string_view bytes, std::string_view name) {
              ++decodes;
              return decodeFirstFrame(bytes, name);
          }) {}

    VariableStore& variables() override { return variables_; }
    ImageCache& images() override { return images_; }
    Package& package() override { return package_; }
    Colour linkColour() const override { return linkColourSetting; }
    std::string localisedText(LocalisedText id) const override {
        return std::string(standardLocalisedText(id));
    }
    void runObjectScript(std::string_view script, std::uint8_t flags, std::uint8_t source, int,
                         std::string_view name) override {
        runs.push_back({std::string(script), flags, source, std::string(name)});
        if (onRun) onRun(runs.back());
    }
    bool objectEventsSuppressed() const override { return suppressed; }
    bool showMarquee() const override { return marquee; }
    bool chainedStart() const override { return chained; }

    std::vector<ObjectScriptRun> runs;
    // How many pictures the image cache decoded.
    int decodes = 0;
    std::function<void(const ObjectScriptRun&)> onRun;
    bool suppressed = false;
    bool marquee = false;
    bool chained = false;
    // LINKCOLOR's default: blue.
    Colour linkColourSetting = 16711680;

private:
    VariableStore variables_;
    Package package_;
    ImageCache images_;
};

// Objects on a page background of 400 x 300 whose page area starts at `origin`, made from
// definitions as the publication text gives them.
class ObjectFixture : public ::testing::Test {
protected:
    ObjectFixture() {
        qtApplication();
        substituteWindowsFonts();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        pages_ = std::make_unique<TTLPageList>(nullptr, environment_.images());
        pages_->resize(400, 300);
        pages_->setPageArea(QRect(0, 0, 400, 300));
        pages_->insertPage("One", 1);
        pages_->setPageIndex(1);
    }

    TTomeletBackground& page(int index = 1) { return pages_->page(index)->background(); }

    static ObjectDefinition definition(ObjectType type, std::string name, QRect geometry) {
        ObjectDefinition result;
        result.type = type;
        result.name = std::move(name);
        result.left = geometry.left();
        result.top = geometry.top();
        result.width = geometry.width();
        result.height = geometry.height();
        return result;
    }

    static void addKey(ObjectDefinition& definition, PublicationKey key, std::string value) {
        definition.classKeys.push_back({key, std::move(value)});
    }

    // Creates the object on `page` and sends it ObjInit, as loading does.
    template <typename Object = TTomeletObj>
    Object& create(const ObjectDefinition& definition, int pageIndex = 1) {
        TTomeletObj* object = createObject(page(pageIndex), definition, environment_,
                                           page(pageIndex).pageArea().topLeft());
        if (!object) throw std::runtime_error("no object for " + definition.name);
        object->ObjInit();
        auto* typed = dynamic_cast<Object*>(object);
        if (!typed) throw std::runtime_error("wrong class for " + definition.name);
        return *typed;
    }

    // The page as it shows, objects included.
    QImage render(int pageIndex = 1) {
        QImage image(pages_->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        pages_->renderPage(pageIndex, painter, 0, 0);
        return image;
    }

    static void enter(QWidget& widget) {
        const QPointF inside(1, 1);
        QEnterEvent event(inside, widget.mapTo(widget.window(), inside),
                          widget.mapToGlobal(inside));
        QCoreApplication::sendEvent(&widget, &event);
    }

    static void leave(QWidget& widget) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // Mouse events as the window system delivers them to the widget under the pointer (or
    // to the one that holds the mouse since the press).
    static void mouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
                      Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
    static void press(QWidget& widget, QPoint at = {3, 3},
                      Qt::MouseButton button = Qt::LeftButton) {
        mouse(widget, QEvent::MouseButtonPress, button, at, button);
    }
    static void moveTo(QWidget& widget, QPoint at) {
        mouse(widget, QEvent::MouseMove, Qt::NoButton, at, Qt::LeftButton);
    }
    static void release(QWidget& widget, QPoint at = {3, 3},
                        Qt::MouseButton button = Qt::LeftButton) {
        mouse(widget, QEvent::MouseButtonRelease, button, at, Qt::NoButton);
    }
    static void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
        press(widget, {3, 3}, button);
        release(widget, {3, 3}, button);
    }

    // From now on variable changes reach every object on the page, as the publication
    // window's broadcast delivers them.
    void broadcastVariableChanges() {
        subscription_ = environment_.variables().subscribe(
            [this](std::string_view name, std::optional<std::string_view> value) {
                for (TTomeletObj* object : directObjects(page()))
                    object->ObjVarChanged(name, value);
            });
    }
    ~ObjectFixture() override {
        if (subscription_) environment_.variables().unsubscribe(*subscription_);
    }

    // Runs the posted work (deferred scripts) of the event queue.
    static void processPosted() { QCoreApplication::sendPostedEvents(); }

    RecordingObjectEnvironment environment_;
    std::unique_ptr<TTLPageList> pages_;
    std::optional<int> subscription_;
};

} // namespace tomelet::testing
