#pragma once

#include "package/PublicationModel.h"

#include <string>
#include <vector>

class QObject;

namespace tomelet {

// Every script of an object's events, as its definition gives them, kept with the object for
// those who read what the scripts do (the search of the files TextWindow lines open).
void keepActionScripts(QObject& object, const ObjectDefinition& definition);
// The kept scripts in the definition's order; none for an object that kept none.
std::vector<std::string> actionScripts(const QObject& object);

} // namespace tomelet
