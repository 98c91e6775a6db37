/*
 * Turns ENOENT from a file creation into the path-not-found text; every other errno goes through
 * fileErrorMessage.
 */
#include "commands/FileErrorMessages.h"

#include "messages/Messages.h"
#include "platform/FileError.h"

#include <cerrno>

namespace tomelet {

std::string creationErrorMessage(int errnoValue) {
    return errnoValue == ENOENT ? FileErrorText(FileErrorCode::PathNotFound)
                                : fileErrorMessage(errnoValue);
}

} // namespace tomelet
