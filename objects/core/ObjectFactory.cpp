/*
 * Builds the live objects of a page from their definitions. A switch picks the class for each
 * `ObjectType`, and any other type falls back to the generic `TTomeletObj`. `createObject` applies
 * the definition, then recurses into the enclosed definitions with a zero origin. For holders of
 * the `TTomeletRepositor` kind, it then spreads the disabled state and aligns the children.
 * `createObjects` creates siblings in text order and links them into a Tab chain ordered by
 * TABORDER, so a nested call chains only its own siblings.
 */
#include "objects/core/ObjectFactory.h"

#include "objects/browser/TTomeletWebBrowser.h"
#include "objects/buttons/TTomeletCheckBox.h"
#include "objects/buttons/TTomeletPushBtn.h"
#include "objects/buttons/TTomeletRadioBtn.h"
#include "objects/core/TTomeletObj.h"
#include "objects/groups/TTomeletContainer.h"
#include "objects/groups/TTomeletGroup.h"
#include "objects/groups/TTomeletRepositor.h"
#include "objects/inputs/TTomeletComboBox.h"
#include "objects/inputs/TTomeletEditField.h"
#include "objects/inputs/TTomeletListBox.h"
#include "objects/inputs/TTomeletTrackBar.h"
#include "objects/media/TTomeletFlash.h"
#include "objects/media/TTomeletMediaPlayer.h"
#include "objects/movement/TTomeletAnimator.h"
#include "objects/movement/TTomeletTimer.h"
#include "objects/pictures/TTomeletPicture.h"
#include "objects/shapes/TTomeletCircle.h"
#include "objects/shapes/TTomeletLine.h"
#include "objects/shapes/TTomeletPolygon.h"
#include "objects/shapes/TTomeletRoundRect.h"
#include "objects/text/TTomeletArticle.h"
#include "objects/text/TTomeletLinkedArticle.h"
#include "objects/text/TTomeletText.h"

#include <algorithm>
#include <memory>

namespace tomelet {
namespace {

std::unique_ptr<TTomeletObj> objectOfType(QWidget& holder, ObjectType type,
                                          ObjectEnvironment& environment) {
    switch (type) {
    case ObjectType::PushButton:
        return std::make_unique<TTomeletPushBtn>(&holder, environment);
    case ObjectType::CheckBox:
        return std::make_unique<TTomeletCheckBox>(&holder, environment);
    case ObjectType::RadioButton:
        return std::make_unique<TTomeletRadioBtn>(&holder, environment);
    case ObjectType::Picture:
        return std::make_unique<TTomeletPicture>(&holder, environment);
    case ObjectType::Circle:
        return std::make_unique<TTomeletCircle>(&holder, environment);
    case ObjectType::Line:
        return std::make_unique<TTomeletLine>(&holder, environment);
    case ObjectType::RoundRectangle:
        return std::make_unique<TTomeletRoundRect>(&holder, environment);
    case ObjectType::Polygon:
        return std::make_unique<TTomeletPolygon>(&holder, environment);
    case ObjectType::Animator:
        return std::make_unique<TTomeletAnimator>(&holder, environment);
    case ObjectType::Text:
        return std::make_unique<TTomeletText>(&holder, environment);
    case ObjectType::Article:
        return std::make_unique<TTomeletArticle>(&holder, environment);
    case ObjectType::LinkedArticle:
        return std::make_unique<TTomeletLinkedArticle>(&holder, environment);
    case ObjectType::EditField:
        return std::make_unique<TTomeletEditField>(&holder, environment);
    case ObjectType::ListBox:
        return std::make_unique<TTomeletListBox>(&holder, environment);
    case ObjectType::ComboBox:
        return std::make_unique<TTomeletComboBox>(&holder, environment);
    case ObjectType::Group:
        return std::make_unique<TTomeletGroup>(&holder, environment);
    case ObjectType::Container:
        return std::make_unique<TTomeletContainer>(&holder, environment);
    case ObjectType::Timer:
        return std::make_unique<TTomeletTimer>(&holder, environment);
    case ObjectType::TrackBar:
        return std::make_unique<TTomeletTrackBar>(&holder, environment);
    case ObjectType::WebBrowser:
        return std::make_unique<TTomeletWebBrowser>(&holder, environment);
    case ObjectType::MediaPlayer:
        return std::make_unique<TTomeletMediaPlayer>(&holder, environment);
    case ObjectType::Flash:
        return std::make_unique<TTomeletFlash>(&holder, environment);
    default:
        return std::make_unique<TTomeletObj>(&holder, type, environment);
    }
}

} // namespace

TTomeletObj* createObject(QWidget& holder, const ObjectDefinition& definition,
                          ObjectEnvironment& environment, QPoint origin) {
    // The unique_ptr deletes the object if applying the definition or creating children throws.
    std::unique_ptr<TTomeletObj> object = objectOfType(holder, definition.type, environment);
    object->applyDefinition(definition, origin);
    // The children are positioned within the object itself, so they take no extra origin.
    createObjects(*object, definition.children, environment, QPoint());
    // This runs after the children exist, so the disabled state and the alignment both reach them.
    if (auto* holder = dynamic_cast<TTomeletRepositor*>(object.get())) {
        // A holder disabled by its definition disables what it holds, as it would later.
        if (!holder->EnabledState()) holder->setEnabledState(false);
        holder->alignChildren();
    }
    // The unique_ptr gives up ownership, and the object lives on as a child of `holder`.
    return object.release();
}

void createObjects(QWidget& holder, const std::vector<ObjectDefinition>& definitions,
                   ObjectEnvironment& environment, QPoint origin) {
    std::vector<TTomeletObj*> created;
    // Objects are created in the definitions' order, which `stable_sort` then keeps among equal
    // TABORDER values. For example, orders 2, 1, 1 give the chain second, third, first.
    for (const ObjectDefinition& definition : definitions)
        created.push_back(createObject(holder, definition, environment, origin));
    // The Tab key follows TABORDER= among siblings; equal numbers keep the text's order.
    std::stable_sort(
        created.begin(), created.end(),
        [](const TTomeletObj* a, const TTomeletObj* b) { return a->tabOrder() < b->tabOrder(); });
    // Qt chains only widgets that take the focus, and most objects take it later (when in the
    // visible area), so every one takes it for the moment of chaining.
    std::vector<Qt::FocusPolicy> policies;
    for (TTomeletObj* object : created) {
        // The policies are saved in the same order as `created`, so the restore loop below can
        // match them by index.
        policies.push_back(object->focusPolicy());
        object->setFocusPolicy(Qt::TabFocus);
    }
    // Each adjacent pair is linked; with fewer than two objects nothing is chained.
    for (std::size_t index = 1; index < created.size(); ++index)
        QWidget::setTabOrder(created[index - 1], created[index]);
    for (std::size_t index = 0; index < created.size(); ++index)
        created[index]->setFocusPolicy(policies[index]);
}

} // namespace tomelet
