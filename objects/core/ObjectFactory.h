#pragma once

#include "package/PublicationModel.h"

#include <QPoint>
#include <vector>

class QWidget;

namespace tomelet {

class ObjectEnvironment;
class TTomeletObj;

// The live object for a definition, child of `holder`, with the objects it encloses;
// positions offset by `origin`. Classes without behaviour of their own yet get the common
// look and the object commands.
TTomeletObj* createObject(QWidget& holder, const ObjectDefinition& definition,
                          ObjectEnvironment& environment, QPoint origin);

// Every object of a page, in text order.
void createObjects(QWidget& holder, const std::vector<ObjectDefinition>& definitions,
                   ObjectEnvironment& environment, QPoint origin);

} // namespace tomelet
