#pragma once

#include <string>

namespace tomelet {

// The [LastError] text for a failed file operation's errno value.
std::string fileErrorMessage(int errnoValue);
// The same for a file that was to be created: a missing folder on the way is the path error
// Windows reports ("Invalid filename or directory!"), not "File not found!".
std::string creationErrorMessage(int errnoValue);

} // namespace tomelet
