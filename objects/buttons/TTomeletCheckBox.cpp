/*
 * A check box is a toggle button whose state mirrors its variable. ObjInit sizes the box, sets its
 * initial state and writes "Checked" when it starts checked. A click writes the toggled state to
 * the variable before the click script runs. A change to the variable sets the mark from whether
 * the new value is a true word.
 */
#include "objects/buttons/TTomeletCheckBox.h"

#include "engine/BooleanWords.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

constexpr std::string_view CheckedText = "Checked";

} // namespace

TTomeletCheckBox::TTomeletCheckBox(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletButton(parent, ObjectType::CheckBox, environment, 1, true) {
    // With this attribute cleared, Qt does not expect the widget to paint every pixel, so the page
    // shows through around the mark and the caption.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TTomeletCheckBox::ObjInit() {
    TTomeletButton::ObjInit();
    fitMarkAndCaption();
    // Initial states 0, 1 and 2 map onto Up, Down and Held, so a grayed start shows the pressed
    // look.
    setState(static_cast<int>(InitialState()));
    if (varName().empty()) return;
    if (state() == ButtonState::Down) environment().variables().SetVariable(varName(), CheckedText);
    // A publication started by another one may find that one's value in the variable.
    else if (environment().chainedStart())
        environment().variables().SetVariable(varName(), "");
}

void TTomeletCheckBox::ObjVarChanged(std::string_view bracketName,
                                     std::optional<std::string_view> value) {
    TTomeletButton::ObjVarChanged(bracketName, value);
    if (varName().empty() || !equalsIgnoreCase(bracketName, varName())) return;
    const std::string current =
        value ? std::string(*value) : environment().variables().ExpandVariables(varName());
    setState(isTrueWord(current) ? ButtonState::Down : ButtonState::Up);
}

void TTomeletCheckBox::click() {
    // Release has already set the toggled state, so Down writes "Checked" and Up writes the empty
    // text.
    if (!varName().empty())
        environment().variables().SetVariable(
            varName(), state() == ButtonState::Down ? CheckedText : std::string_view());
    TTomeletButton::click();
}

void TTomeletCheckBox::paintContent(QPainter& painter) {
    paintMarkAndCaption(painter, QStyle::PE_IndicatorCheckBox);
}

} // namespace tomelet
