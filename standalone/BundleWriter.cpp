#include "standalone/BundleWriter.h"

#include "standalone/BundleFiles.h"
#include "standalone/Sha256.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <zstd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// Fast to unpack at every first start, small enough to copy around; both cores while packing.
constexpr int CompressionLevel = 9;
constexpr int CompressionThreads = 2;

void putLittleEndian(std::string& bytes, std::uint64_t value, int count) {
    for (int index = 0; index < count; ++index)
        bytes += static_cast<char>((value >> (8 * index)) & 0xff);
}

class Descriptor {
public:
    Descriptor(const fs::path& path, int flags) : value_(::open(path.c_str(), flags | O_CLOEXEC)) {
        if (value_ < 0) throw BundleError(bundleSystemError("cannot open " + path.string()));
    }
    ~Descriptor() { ::close(value_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value_; }

private:
    int value_;
};

// The archive's bytes go through the digest and the compressor into the output file.
class CompressedOutput {
public:
    CompressedOutput(int descriptor, const fs::path& path)
        : descriptor_(descriptor), path_(path), context_(ZSTD_createCCtx()), buffer_(1 << 17) {
        if (context_ == nullptr) throw BundleError("out of memory");
        ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, CompressionLevel);
        ZSTD_CCtx_setParameter(context_, ZSTD_c_checksumFlag, 1);
        ZSTD_CCtx_setParameter(context_, ZSTD_c_nbWorkers, CompressionThreads);
    }
    ~CompressedOutput() { ZSTD_freeCCtx(context_); }
    CompressedOutput(const CompressedOutput&) = delete;
    CompressedOutput& operator=(const CompressedOutput&) = delete;

    void add(const char* bytes, std::size_t count) {
        digest_.add(bytes, count);
        unpacked_ += count;
        run(bytes, count, ZSTD_e_continue);
    }
    void finish() { run(nullptr, 0, ZSTD_e_end); }

    std::uint64_t unpacked() const { return unpacked_; }
    std::uint64_t compressed() const { return compressed_; }
    std::string digest() { return digest_.hex(); }

private:
    void run(const char* bytes, std::size_t count, ZSTD_EndDirective mode) {
        ZSTD_inBuffer in{bytes, count, 0};
        for (;;) {
            ZSTD_outBuffer out{buffer_.data(), buffer_.size(), 0};
            const std::size_t left = ZSTD_compressStream2(context_, &out, &in, mode);
            if (ZSTD_isError(left))
                throw BundleError(std::string("cannot compress: ") + ZSTD_getErrorName(left));
            writeAllToBundleFile(descriptor_, buffer_.data(), out.pos, path_);
            compressed_ += out.pos;
            const bool done = mode == ZSTD_e_end ? left == 0 : in.pos == in.size;
            if (done) return;
        }
    }

    int descriptor_;
    fs::path path_;
    ZSTD_CCtx* context_;
    std::vector<char> buffer_;
    Sha256 digest_;
    std::uint64_t unpacked_ = 0;
    std::uint64_t compressed_ = 0;
};

void addFile(CompressedOutput& output, const BundleFile& file) {
    if (!isSafeBundleName(file.name))
        throw BundleError("cannot carry " + file.source.string() + " as \"" + file.name + "\"");
    const Descriptor source(file.source, O_RDONLY);
    std::error_code error;
    const std::uint64_t size = fs::file_size(file.source, error);
    if (error) throw BundleError("cannot read " + file.source.string() + ": " + error.message());
    std::string record(1, file.executable ? BundleProgramRecord : BundleFileRecord);
    putLittleEndian(record, file.name.size(), 2);
    record += file.name;
    putLittleEndian(record, size, 8);
    output.add(record.data(), record.size());
    std::vector<char> buffer(1 << 17);
    std::uint64_t left = size;
    while (left > 0) {
        const ssize_t got =
            ::read(source.get(), buffer.data(),
                   static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0)
            throw BundleError(got == 0 ? file.source.string() + " changed while it was read"
                                       : bundleSystemError("cannot read " + file.source.string()));
        output.add(buffer.data(), static_cast<std::size_t>(got));
        left -= static_cast<std::uint64_t>(got);
    }
}

} // namespace

std::string appendBundle(const fs::path& output, const std::vector<BundleFile>& files) {
    const Descriptor target(output, O_WRONLY);
    const off_t headerAt = ::lseek(target.get(), 0, SEEK_END);
    if (headerAt < 0) throw BundleError(bundleSystemError("cannot write " + output.string()));
    // Filled in once sizes and digest are known.
    const std::string placeholder(BundleHeaderSize, '\0');
    writeAllToBundleFile(target.get(), placeholder.data(), placeholder.size(), output);

    CompressedOutput archive(target.get(), output);
    std::set<std::string> names;
    for (const BundleFile& file : files) {
        if (!names.insert(file.name).second)
            throw BundleError("two files would be carried as \"" + file.name + "\"");
        addFile(archive, file);
    }
    const char end = BundleEndRecord;
    archive.add(&end, 1);
    archive.finish();

    const std::string digest = archive.digest();
    std::string header(BundleMagic);
    putLittleEndian(header, archive.compressed(), 8);
    putLittleEndian(header, archive.unpacked(), 8);
    header += digest;
    if (::pwrite(target.get(), header.data(), header.size(), headerAt) !=
        static_cast<ssize_t>(header.size()))
        throw BundleError(bundleSystemError("cannot write " + output.string()));
    return digest;
}

} // namespace tomelet
