#include "package/PublicationProbe.h"

#include "package/InputStream.h"
#include "package/PackageFile.h"
#include "package/PackageReader.h"

namespace tomelet {

PublicationProbe probePublication(const std::filesystem::path& file) {
    // Told apart from a missing package: the reader reports both as a package it cannot open.
    try {
        const PackageFile opened(file);
        char first = 0;
        if (opened.size() > 0) opened.readAt(0, &first, 1);
    } catch (const StreamError&) {
        return PublicationProbe::Unreadable;
    }
    PackageReader reader;
    const bool read = reader.open(file).succeeded();
    const bool hasText = read && reader.FindEntryByDirectoryName("RUNTIME.PUB") != nullptr;
    reader.close();
    return hasText ? PublicationProbe::Publication : PublicationProbe::NotPublication;
}

} // namespace tomelet
