#include "platform/ElfNeededLibraries.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {
namespace {

// The file, read only where asked and only inside its size.
class ElfFile {
public:
    explicit ElfFile(const std::filesystem::path& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat status {};
        if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode))
            size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~ElfFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    bool read(std::uint64_t offset, void* buffer, std::uint64_t count) const {
        if (offset > size_ || count > size_ - offset) return false;
        auto* bytes = static_cast<char*>(buffer);
        while (count > 0) {
            const ssize_t got = ::pread(descriptor_, bytes, count, static_cast<off_t>(offset));
            if (got <= 0) return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::uint64_t>(got);
        }
        return true;
    }
    std::uint64_t size() const { return size_; }

private:
    int descriptor_;
    std::uint64_t size_ = 0;
};

bool readSection(const ElfFile& file, const Elf64_Ehdr& header, unsigned index,
                 Elf64_Shdr& section) {
    if (index >= header.e_shnum) return false;
    return file.read(header.e_shoff + std::uint64_t(index) * header.e_shentsize, &section,
                     sizeof section);
}

} // namespace

std::optional<std::vector<std::string>> elfNeededLibraries(const std::filesystem::path& path) {
    const ElfFile file(path);
    Elf64_Ehdr header{};
    if (!file.read(0, &header, sizeof header)) return std::nullopt;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;

    for (unsigned index = 0; index < header.e_shnum; ++index) {
        Elf64_Shdr dynamic{};
        if (!readSection(file, header, index, dynamic)) return std::nullopt;
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        Elf64_Shdr names{};
        if (!readSection(file, header, dynamic.sh_link, names) || names.sh_type != SHT_STRTAB ||
            names.sh_offset > file.size() || names.sh_size > file.size() - names.sh_offset)
            return std::nullopt;
        std::string table(names.sh_size, '\0');
        if (!file.read(names.sh_offset, table.data(), table.size())) return std::nullopt;

        std::vector<std::string> needed;
        const std::uint64_t count = dynamic.sh_size / sizeof(Elf64_Dyn);
        for (std::uint64_t entry = 0; entry < count; ++entry) {
            Elf64_Dyn value{};
            if (!file.read(dynamic.sh_offset + entry * sizeof value, &value, sizeof value))
                return std::nullopt;
            if (value.d_tag == DT_NULL) break;
            if (value.d_tag != DT_NEEDED) continue;
            const std::uint64_t start = value.d_un.d_val;
            const std::size_t end =
                start < table.size() ? table.find('\0', start) : std::string::npos;
            if (end == std::string::npos) return std::nullopt;
            needed.push_back(table.substr(start, end - start));
        }
        return needed;
    }
    // A static program needs nothing.
    return std::vector<std::string>();
}

} // namespace tomelet
