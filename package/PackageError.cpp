#include "package/PackageError.h"

#include "services/Messages.h"

namespace tomelet {

PackageError fileFailure(PackageErrorKind kind, int fileError) {
    return {kind, fileError, FileErrorText(fileError)};
}

} // namespace tomelet
