#pragma once

#include "package/PackageError.h"
#include "package/PackageFormat.h"
#include "package/PackageReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A file on disk that a publication's file name led to. The path is in publication form
// (code-page bytes), which is what scripts and objects work with: open it through
// resolvePublicationPath.
struct DiskFile {
    std::string path;
    // Written from the package, now or earlier in the run; otherwise a file that was there.
    bool written = false;
};

// Puts the package's entries on disk, in the extraction folder or where a script asks, and
// deletes what it wrote again at exit.
class PackageExtractor {
public:
    explicit PackageExtractor(PackageReader& reader) : reader_(reader) {}
    PackageExtractor(const PackageExtractor&) = delete;
    PackageExtractor& operator=(const PackageExtractor&) = delete;

    // After the reader opened a package: the default folder (temp folder, delete at exit)
    // and nothing written yet.
    void start();

    // From EXTRACTOP and EXTRACTDIR; until called, the defaults.
    void chooseExtractionFolder(int extractOptions, std::string_view extractFolder);
    int extractOptions() const { return extractOptions_; }
    // Native, ends with "/".
    const std::string& extractionFolder() const { return extractionFolder_; }

    // Writes the entry into the extraction folder: under a new temp name with `extension`
    // (the entry's own when empty), or under its own file name, keeping a file already there.
    // Fails with writeFailed and the file error.
    PackageResult<DiskFile> WriteEntryToFile(LibRec& entry, bool tempName,
                                             std::string_view extension = {});
    // Turns any file name a publication uses (entry name, "embedded:\\\" name, disk path)
    // into a readable file; notFound, or writeFailed when the entry could not be written.
    PackageResult<DiskFile> GetFile(std::string_view name, bool tempName);
    // Whether GetFile finds `name`, without writing anything.
    bool Finds(std::string_view name) const;
    // Writes the entry to `targetPath` (a publication path), creating or replacing it. The
    // error's message is the text for [LastError].
    PackageResult<void> ExtractEntryAs(std::string_view name, std::string_view targetPath,
                                       bool createEmpty);

    // Deletes the font files written during the run, and the other written files too when
    // `deleteFiles` is set and EXTRACTOP asks for it; then forgets them all.
    void deleteWrittenFiles(bool deleteFiles);

private:
    std::size_t indexOf(const LibRec& entry) const;
    std::optional<std::string> findBesidePackage(std::string_view fileName) const;
    // GetFile's answer for a name that is no package entry: the file in publication form.
    std::optional<std::string> findOutsidePackage(std::string_view name) const;

    PackageReader& reader_;
    int extractOptions_ = 0;
    std::string extractionFolder_;
    // The native path of each entry's written file, by position in the reader's entries.
    std::vector<std::string> writtenPaths_;
};

} // namespace tomelet
