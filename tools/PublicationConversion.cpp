#include "tools/PublicationConversion.h"

#include "tools/PackError.h"
#include "tools/PackageUnpacker.h"

#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// A folder only this user can read (mkdtemp makes it 0700), removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "tomelet-convert-XXXXXX").string();
        if (error || ::mkdtemp(pattern.data()) == nullptr)
            throw PackError("cannot make a scratch folder for the conversion: " +
                            std::string(std::strerror(errno)));
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

PackResult convertPublication(const fs::path& program, PackRequest request) {
    const ScratchFolder scratch;
    request.folder = scratch.path() / "publication";
    // The unpacker writes the manifest that packs the entries back in the same order, with
    // the same names, types and start-up values.
    extractPackage(program, request.folder);
    request.manifest.clear();
    request.tail.clear();
    return packPublication(request);
}

} // namespace tomelet
