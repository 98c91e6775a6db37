#pragma once

#include "objects/buttons/TTomeletCheckBox.h"
#include "objects/buttons/TTomeletPushBtn.h"
#include "objects/buttons/TTomeletRadioBtn.h"
#include "tests/support/ObjectFixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <functional>

namespace tomelet::testing {

// Buttons on a shown page whose variable changes reach every object on it, as the
// publication window's broadcast delivers them.
class ButtonFixture : public ObjectFixture {
protected:
    ButtonFixture() {
        broadcastVariableChanges();
        pages_->show();
    }

    // The button made from `definition` and initialised, as loading makes it.
    template <typename Button> Button& make(const ObjectDefinition& definition) {
        auto* button = new Button(&page(), environment_);
        button->applyDefinition(definition, page().pageArea().topLeft());
        button->show();
        button->ObjInit();
        return *button;
    }

    template <typename Button>
    Button& make(ObjectType type, QRect geometry,
                 std::initializer_list<std::pair<PublicationKey, std::string>> keys) {
        ObjectDefinition made = definition(type, "Button" + std::to_string(++count_), geometry);
        for (const auto& [key, value] : keys)
            addKey(made, key, value);
        return make<Button>(made);
    }

    static void key(QWidget& widget, Qt::Key pressed) {
        QKeyEvent event(QEvent::KeyPress, pressed, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // Presses inside, moves out and releases there.
    static void pressAndReleaseOutside(QWidget& widget) {
        const QPoint outside(widget.width() + 20, widget.height() + 20);
        press(widget);
        moveTo(widget, outside);
        release(widget, outside);
    }

    // Lets events and timers run until `done` holds; false when it never does.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 20000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    std::vector<std::string> scripts() const {
        std::vector<std::string> result;
        for (const ObjectScriptRun& run : environment_.runs)
            result.push_back(run.script);
        return result;
    }

    std::string variable(std::string_view name) {
        return environment_.variables().LookupVariable(name);
    }

    void assign(std::string_view name, std::string_view value) {
        environment_.variables().SetVariable(name, value);
    }

private:
    int count_ = 0;
};

} // namespace tomelet::testing
