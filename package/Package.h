#pragma once

#include "package/PackageError.h"
#include "package/PackageExtractor.h"
#include "package/PackageReader.h"
#include "package/StartupInstaller.h"

#include <filesystem>

namespace tomelet {

// The open package: its file and directory (reader), the entries it writes to disk
// (extractor) and what it installs at start-up (installer), opened and closed together.
class Package {
public:
    Package() = default;
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The package the player runs.
    static Package& instance();

    // Fails with cannotOpen, saying why. Entries read before a fault in the directory stay
    // available.
    PackageResult<void> OpenPackage(const std::filesystem::path& packageFile);
    // Closes the file and forgets the entries. Deletes the files written during the run when
    // `deleteFiles` is set and EXTRACTOP asks for it; font files always (after removing them
    // from the font host).
    void ClosePackage(bool deleteFiles);

    PackageReader& reader() { return reader_; }
    const PackageReader& reader() const { return reader_; }
    PackageExtractor& extractor() { return extractor_; }
    StartupInstaller& installer() { return installer_; }

private:
    PackageReader reader_;
    PackageExtractor extractor_{reader_};
    StartupInstaller installer_{reader_, extractor_};
};

} // namespace tomelet
