// Arbitrary bytes as a standalone program's bundle, after a real program: found and unpacked
// into a scratch folder, which must hold nothing outside it afterwards. The first byte chooses
// what the rest is: 0, the header and compressed data as they stand in the file; else the
// archive itself, compressed and given its true size and digest, so the records are reached.
#include "fuzz/ScratchFolder.h"
#include "standalone/BundleReader.h"
#include "standalone/Sha256.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <zstd.h>

namespace {

std::string littleEndian64(std::uint64_t value) {
    std::string bytes;
    for (int index = 0; index < 8; ++index)
        bytes += static_cast<char>((value >> (8 * index)) & 0xff);
    return bytes;
}

const std::string& program() {
    static const std::string bytes = [] {
        std::ifstream file("/bin/true", std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

std::string asBundle(const std::string& archive) {
    std::string compressed(ZSTD_compressBound(archive.size()), '\0');
    compressed.resize(
        ZSTD_compress(compressed.data(), compressed.size(), archive.data(), archive.size(), 1));
    tomelet::Sha256 digest;
    digest.add(archive.data(), archive.size());
    return std::string(tomelet::BundleMagic) + littleEndian64(compressed.size()) +
           littleEndian64(archive.size()) + digest.hex() + compressed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch;
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::filesystem::path file = scratch.path() / "Program";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << program() << (data[0] == 0 ? rest : asBundle(rest)) << "PACKAGE";
    const std::filesystem::path folder = scratch.path() / "unpacked";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    try {
        if (const std::optional<tomelet::BundleHeader> header = tomelet::findBundle(file))
            tomelet::unpackBundle(file, *header, folder);
    } catch (const tomelet::BundleError&) {
    }
    // Nothing but the program and the folder it unpacks into.
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        count += entry.path() == file || entry.path() == folder ? 1 : 1000;
    if (count != 2) std::abort();
    return 0;
}
