#pragma once

#include "standalone/BundleFormat.h"
#include "standalone/Sha256.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <string>
#include <zstd.h>

namespace tomelet::testing {

// One archive record as the format has it.
inline std::string bundleRecord(char kind, const std::string& name, const std::string& data) {
    std::string bytes(1, kind);
    for (int index = 0; index < 2; ++index)
        bytes += static_cast<char>((name.size() >> (8 * index)) & 0xff);
    bytes += name;
    for (int index = 0; index < 8; ++index)
        bytes += static_cast<char>((std::uint64_t(data.size()) >> (8 * index)) & 0xff);
    return bytes + data;
}

inline std::string littleEndian64(std::uint64_t value) {
    std::string bytes;
    for (int index = 0; index < 8; ++index)
        bytes += static_cast<char>((value >> (8 * index)) & 0xff);
    return bytes;
}

// A program (a copy of /bin/true) followed by a bundle holding exactly `archive`, with a
// correct header, as a careless or hostile packer could write it; `package` follows.
inline void writeCraftedBundle(const std::filesystem::path& program, const std::string& archive,
                               const std::string& package = "PACKAGE") {
    std::string compressed(ZSTD_compressBound(archive.size()), '\0');
    compressed.resize(
        ZSTD_compress(compressed.data(), compressed.size(), archive.data(), archive.size(), 3));
    Sha256 digest;
    digest.add(archive.data(), archive.size());
    writeFile(program, readFile("/bin/true") + std::string(BundleMagic) +
                           littleEndian64(compressed.size()) + littleEndian64(archive.size()) +
                           digest.hex() + compressed + package);
}

} // namespace tomelet::testing
