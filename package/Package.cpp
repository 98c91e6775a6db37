#include "package/Package.h"

namespace tomelet {

Package& Package::instance() {
    static Package package;
    return package;
}

PackageResult<void> Package::OpenPackage(const std::filesystem::path& packageFile) {
    if (reader_.isOpen() || !reader_.entries().empty()) ClosePackage(false);
    PackageResult<void> opened = reader_.open(packageFile);
    extractor_.start();
    return opened;
}

void Package::ClosePackage(bool deleteFiles) {
    // Fonts leave their host before their files go, and the host hears once they are gone.
    FontHost* fontHost = installer_.removeFonts();
    extractor_.deleteWrittenFiles(deleteFiles);
    if (fontHost != nullptr) fontHost->fontsChanged();
    reader_.close();
}

} // namespace tomelet
