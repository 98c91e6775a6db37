/*
 * Keeps radio buttons in step with the variable they name. ObjInit sets the initial state and, for
 * a selected button, writes its prepared caption to the variable. ObjVarChanged sets Down or Up by
 * comparing the variable's value with the caption, ignoring case. click writes the caption again
 * before the base click runs. Without a variable name, none of this happens.
 */
#include "objects/buttons/TTomeletRadioBtn.h"

#include "engine/VariableStore.h"
#include "platform/CodePage.h"

namespace tomelet {

TTomeletRadioBtn::TTomeletRadioBtn(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletButton(parent, ObjectType::RadioButton, environment, 1, true) {
    // Not opaque, because the button paints over the page beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

std::string TTomeletRadioBtn::groupValue() const {
    // The group's current value: the variable name, expanded through the variable store.
    return environment().variables().ExpandVariables(varName());
}

void TTomeletRadioBtn::ObjInit() {
    TTomeletButton::ObjInit();
    fitMarkAndCaption();
    setState(static_cast<int>(InitialState()));
    if (varName().empty()) return;
    VariableStore& variables = environment().variables();
    const std::string caption = prepareCaption(Txt());
    if (state() == ButtonState::Down) {
        variables.SetVariable(varName(), caption);
    } else if (environment().chainedStart() && equalsIgnoreCase(groupValue(), caption)) {
        // Clears a value the chaining publication left behind; one the group's selected
        // button wrote (it may come earlier) stays.
        variables.SetVariable(varName(), "");
    }
}

void TTomeletRadioBtn::ObjVarChanged(std::string_view bracketName,
                                     std::optional<std::string_view> value) {
    TTomeletButton::ObjVarChanged(bracketName, value);
    if (varName().empty()) return;
    const std::string caption = prepareCaption(Txt());
    if (equalsIgnoreCase(bracketName, varName())) {
        // Uses the new value when the change carries one; otherwise the store is read again.
        const std::string current = value ? std::string(*value) : groupValue();
        setState(equalsIgnoreCase(caption, current) ? ButtonState::Down : ButtonState::Up);
        return;
    }
    // The selected button's caption changed with a variable it shows: the group follows.
    if (state() == ButtonState::Down && containsIgnoreCase(Txt(), bracketName) &&
        groupValue() != caption)
        environment().variables().SetVariable(varName(), caption);
}

void TTomeletRadioBtn::click() {
    if (!varName().empty() && state() == ButtonState::Down)
        environment().variables().SetVariable(varName(), prepareCaption(Txt()));
    TTomeletButton::click();
}

void TTomeletRadioBtn::paintContent(QPainter& painter) {
    paintMarkAndCaption(painter, QStyle::PE_IndicatorRadioButton);
}

} // namespace tomelet
