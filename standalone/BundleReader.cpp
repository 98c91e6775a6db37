#include "standalone/BundleReader.h"

#include "platform/ElfNeededLibraries.h"
#include "standalone/BundleFiles.h"
#include "standalone/Sha256.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zstd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

std::uint64_t littleEndian(const char* bytes, int count) {
    std::uint64_t value = 0;
    for (int index = count - 1; index >= 0; --index)
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    return value;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const fs::path& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (descriptor_ < 0) throw BundleError(bundleSystemError("cannot read " + path.string()));
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(descriptor_);
            throw BundleError(path.string() + " is not a file");
        }
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~ReadOnlyFile() { ::close(descriptor_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Up to `count` bytes at `offset`; fewer only at the end of the file.
    std::size_t read(std::uint64_t offset, char* buffer, std::size_t count) const {
        std::size_t got = 0;
        while (got < count) {
            const ssize_t part =
                ::pread(descriptor_, buffer + got, count - got, static_cast<off_t>(offset + got));
            if (part < 0 && errno == EINTR) continue;
            if (part < 0) throw BundleError(bundleSystemError("cannot read the program's file"));
            if (part == 0) break;
            got += static_cast<std::size_t>(part);
        }
        return got;
    }
    std::uint64_t size() const { return size_; }

private:
    int descriptor_;
    std::uint64_t size_ = 0;
};

// The archive as it comes out of the frame, checked against the header's size and digest.
class ArchiveStream {
public:
    ArchiveStream(const ReadOnlyFile& file, const BundleHeader& header)
        : file_(file), header_(header), context_(ZSTD_createDStream()), input_(1 << 17) {
        if (context_ == nullptr) throw BundleError("out of memory");
        ZSTD_initDStream(context_);
        next_ = header.dataOffset;
    }
    ~ArchiveStream() { ZSTD_freeDStream(context_); }
    ArchiveStream(const ArchiveStream&) = delete;
    ArchiveStream& operator=(const ArchiveStream&) = delete;

    // Exactly `count` bytes, or BundleError.
    void read(char* buffer, std::size_t count) {
        std::size_t got = 0;
        while (got < count) {
            if (available_ == used_) fill();
            const std::size_t part = std::min(count - got, available_ - used_);
            std::memcpy(buffer + got, output_.data() + used_, part);
            used_ += part;
            got += part;
        }
    }

    // The archive ended where its end record says: nothing follows in the frame, and size and
    // digest are the header's.
    void finish() {
        char extra = 0;
        if (used_ != available_ || fillSome(&extra, 1) != 0)
            throw BundleError("the archive does not end where it says it does");
        if (produced_ != header_.unpackedSize)
            throw BundleError("the archive is " + std::to_string(produced_) +
                              " bytes, its header says " + std::to_string(header_.unpackedSize));
        if (digest_.hex() != header_.digest)
            throw BundleError("the archive's content does not match its digest");
    }

private:
    void fill() {
        output_.resize(1 << 17);
        available_ = fillSome(output_.data(), output_.size());
        used_ = 0;
        if (available_ == 0) throw BundleError("the archive ends too early");
    }

    std::size_t fillSome(char* buffer, std::size_t capacity) {
        ZSTD_outBuffer out{buffer, capacity, 0};
        while (out.pos == 0) {
            if (inputUsed_ == inputAvailable_) {
                const std::uint64_t end = header_.dataOffset + header_.compressedSize;
                if (next_ == end) {
                    if (frameDone_) return 0;
                    throw BundleError("the compressed archive is cut short");
                }
                const std::size_t wanted =
                    static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), end - next_));
                inputAvailable_ = file_.read(next_, input_.data(), wanted);
                if (inputAvailable_ != wanted) throw BundleError("the file is cut short");
                next_ += wanted;
                inputUsed_ = 0;
            }
            ZSTD_inBuffer in{input_.data(), inputAvailable_, inputUsed_};
            const std::size_t result = ZSTD_decompressStream(context_, &out, &in);
            inputUsed_ = in.pos;
            if (ZSTD_isError(result))
                throw BundleError(std::string("the compressed archive is damaged (") +
                                  ZSTD_getErrorName(result) + ")");
            if (result == 0) {
                frameDone_ = true;
                if (out.pos == 0 && inputUsed_ == inputAvailable_ &&
                    next_ == header_.dataOffset + header_.compressedSize)
                    return 0;
            } else {
                frameDone_ = false;
            }
        }
        produced_ += out.pos;
        if (produced_ > header_.unpackedSize)
            throw BundleError("the archive is larger than its header says");
        digest_.add(buffer, out.pos);
        return out.pos;
    }

    const ReadOnlyFile& file_;
    const BundleHeader& header_;
    ZSTD_DStream* context_;
    std::vector<char> input_;
    std::size_t inputAvailable_ = 0;
    std::size_t inputUsed_ = 0;
    std::uint64_t next_ = 0;
    std::vector<char> output_;
    std::size_t available_ = 0;
    std::size_t used_ = 0;
    std::uint64_t produced_ = 0;
    bool frameDone_ = false;
    Sha256 digest_;
};

bool isHexDigest(const std::string& text) {
    if (text.size() != 64) return false;
    for (const char digit : text)
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) return false;
    return true;
}

} // namespace

bool isSafeBundleName(std::string_view name) {
    if (name.empty() || name.size() > BundleNameLimit || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find('\0') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

namespace {

void makeParents(const fs::path& folder, const std::string& name) {
    std::size_t slash = name.find('/');
    while (slash != std::string::npos) {
        const fs::path parent = folder / name.substr(0, slash);
        if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
            throw BundleError(bundleSystemError("cannot make " + parent.string()));
        slash = name.find('/', slash + 1);
    }
}

void unpackFile(ArchiveStream& archive, const fs::path& folder, const std::string& name,
                std::uint64_t size, bool executable) {
    makeParents(folder, name);
    const fs::path path = folder / name;
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               executable ? 0700 : 0600);
    if (descriptor < 0) throw BundleError(bundleSystemError("cannot write " + path.string()));
    try {
        std::vector<char> buffer(1 << 17);
        while (size > 0) {
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
            archive.read(buffer.data(), part);
            writeAllToBundleFile(descriptor, buffer.data(), part, path);
            size -= part;
        }
        if (::close(descriptor) != 0)
            throw BundleError(bundleSystemError("cannot write " + path.string()));
    } catch (...) {
        ::close(descriptor);
        throw;
    }
}

} // namespace

std::optional<BundleHeader> findBundle(const fs::path& program) {
    const std::optional<std::uint64_t> extent = elfFileExtent(program);
    if (!extent) throw BundleError(program.string() + " is not a readable program file");
    const ReadOnlyFile file(program);
    char bytes[BundleHeaderSize];
    const std::size_t got = file.read(*extent, bytes, sizeof bytes);
    if (got < BundleMagic.size() || std::string_view(bytes, BundleMagic.size()) != BundleMagic)
        return std::nullopt;
    if (got < sizeof bytes) throw BundleError("the file is cut short in the bundle's header");
    BundleHeader header;
    header.dataOffset = *extent + BundleHeaderSize;
    header.compressedSize = littleEndian(bytes + 16, 8);
    header.unpackedSize = littleEndian(bytes + 24, 8);
    header.digest.assign(bytes + 32, 64);
    if (!isHexDigest(header.digest)) throw BundleError("the bundle's header is damaged");
    if (header.compressedSize > file.size() ||
        header.dataOffset > file.size() - header.compressedSize)
        throw BundleError("the file is cut short: the bundle needs " +
                          std::to_string(header.dataOffset + header.compressedSize) +
                          " bytes, the file has " + std::to_string(file.size()));
    return header;
}

void unpackBundle(const fs::path& program, const BundleHeader& header, const fs::path& folder) {
    const ReadOnlyFile file(program);
    ArchiveStream archive(file, header);
    for (;;) {
        char kind = 0;
        archive.read(&kind, 1);
        if (kind == BundleEndRecord) break;
        if (kind != BundleFileRecord && kind != BundleProgramRecord)
            throw BundleError("the archive holds a record of unknown kind");
        char length[2];
        archive.read(length, 2);
        std::string name(static_cast<std::size_t>(littleEndian(length, 2)), '\0');
        archive.read(name.data(), name.size());
        if (!isSafeBundleName(name))
            throw BundleError("the archive names a file outside its folder");
        char size[8];
        archive.read(size, 8);
        unpackFile(archive, folder, name, littleEndian(size, 8), kind == BundleProgramRecord);
    }
    archive.finish();
}

} // namespace tomelet
