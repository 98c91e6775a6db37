#pragma once

#include <string>

namespace tomelet {

// The [LastError] text (fileErrorMessage) for a file that was to be created: a missing folder on
// the way is the path error Windows reports ("Invalid filename or directory!"), not "File not
// found!".
std::string creationErrorMessage(int errnoValue);

} // namespace tomelet
