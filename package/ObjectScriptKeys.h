#pragma once

#include "package/PublicationKeys.h"

#include <optional>
#include <string_view>

namespace tomelet {

// The name of an object key that holds one of the object's scripts ("OBJACTION",
// "DBLCLICK"); none for every other key.
std::optional<std::string_view> objectScriptKeyName(PublicationKey key);

} // namespace tomelet
