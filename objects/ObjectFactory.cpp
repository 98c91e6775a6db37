/*
 * Builds objects from their definitions. objectOfType picks the class by type and falls back to a
 * plain TTomeletObj for any other type. createObject then applies the definition at the origin and
 * builds the object's children inside it, recursing through createObjects. Each object is built
 * with its holder as parent and is released from its unique_ptr when it is returned.
 */
#include "objects/ObjectFactory.h"

#include "objects/TTomeletCheckBox.h"
#include "objects/TTomeletObj.h"
#include "objects/TTomeletPushBtn.h"
#include "objects/TTomeletRadioBtn.h"
#include "objects/TTomeletRepositor.h"

#include <memory>

namespace tomelet {
namespace {

std::unique_ptr<TTomeletObj> objectOfType(QWidget& holder, ObjectType type,
                                          ObjectEnvironment& environment) {
    switch (type) {
    case ObjectType::PushButton:
        // Each class is constructed with the holder as parent, which is how the created object
        // stays attached to it.
        return std::make_unique<TTomeletPushBtn>(&holder, environment);
    case ObjectType::CheckBox:
        return std::make_unique<TTomeletCheckBox>(&holder, environment);
    case ObjectType::RadioButton:
        return std::make_unique<TTomeletRadioBtn>(&holder, environment);
    case ObjectType::Group:
        return std::make_unique<TTomeletGroup>(&holder, environment);
    case ObjectType::Container:
        return std::make_unique<TTomeletContainer>(&holder, environment);
    default:
        return std::make_unique<TTomeletObj>(&holder, type, environment);
    }
}

} // namespace

TTomeletObj* createObject(QWidget& holder, const ObjectDefinition& definition,
                          ObjectEnvironment& environment, QPoint origin) {
    std::unique_ptr<TTomeletObj> object = objectOfType(holder, definition.type, environment);
    // The definition is applied before the children are made, so the children are laid out inside
    // the object's own geometry.
    object->applyDefinition(definition, origin);
    // A timer has nothing to show.
    if (definition.type == ObjectType::Timer) object->setVisible(false);
    // Children are placed relative to the new object, so their origin is zero and not the page
    // origin.
    createObjects(*object, definition.children, environment, QPoint());
    // release gives up the unique_ptr; from here on, the object belongs to whatever its holder
    // parent does with it.
    return object.release();
}

void createObjects(QWidget& holder, const std::vector<ObjectDefinition>& definitions,
                   ObjectEnvironment& environment, QPoint origin) {
    // The returned pointers are not kept; definitions are built in order, so later siblings come
    // after earlier ones among the holder's children.
    for (const ObjectDefinition& definition : definitions)
        createObject(holder, definition, environment, origin);
}

} // namespace tomelet
