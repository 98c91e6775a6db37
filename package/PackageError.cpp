/*
 * Builds package errors whose message is the text of their file error code.
 */
#include "package/PackageError.h"

#include "messages/Messages.h"

namespace tomelet {

PackageError fileFailure(PackageErrorKind kind, int fileError) {
    return {kind, fileError, FileErrorText(fileError)};
}

} // namespace tomelet
