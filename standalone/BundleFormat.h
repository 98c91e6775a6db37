#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tomelet {

// A standalone publication is the launcher, then the bundle (everything the player needs to
// run without anything installed), then the package as in every packed publication. The
// bundle is a header right after the launcher's own ELF bytes and one zstd frame holding the
// archive. The archive is a list of records: a kind byte ('F' file, 'X' executable file, 'E'
// the end), the name's length (16 bits) and the name (relative, "/" between folders), the
// data's length (64 bits) and the data. Numbers are little-endian.

inline constexpr std::string_view BundleMagic{"TomeletBundle\x01\r\n", 16};

// Magic, compressed size, unpacked size (the archive's), SHA-256 of the archive in hex.
inline constexpr std::size_t BundleHeaderSize = 16 + 8 + 8 + 64;

inline constexpr char BundleFileRecord = 'F';
inline constexpr char BundleProgramRecord = 'X';
inline constexpr char BundleEndRecord = 'E';

// Names longer than this are refused on both sides.
inline constexpr std::size_t BundleNameLimit = 1024;

// Whether `name` stays inside the folder it is unpacked into: relative, of plain parts (none
// empty, ".", ".." or with a NUL), at most BundleNameLimit bytes.
bool isSafeBundleName(std::string_view name);

struct BundleHeader {
    std::uint64_t dataOffset = 0; // where the compressed archive starts in the program's file
    std::uint64_t compressedSize = 0;
    std::uint64_t unpackedSize = 0;
    std::string digest; // 64 lower-case hexadecimal digits
};

// A bundle that cannot be written, read or unpacked; what() is the sentence for the user.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tomelet
