#include "commands/FileErrorMessages.h"

#include "platform/Paths.h"
#include "services/Messages.h"

#include <cerrno>

namespace tomelet {

namespace {

constexpr int kPathNotFound = 3;

} // namespace

std::string fileErrorMessage(int errnoValue) {
    return FileErrorText(fileErrorFromErrno(errnoValue));
}

std::string creationErrorMessage(int errnoValue) {
    return errnoValue == ENOENT ? FileErrorText(kPathNotFound) : fileErrorMessage(errnoValue);
}

} // namespace tomelet
