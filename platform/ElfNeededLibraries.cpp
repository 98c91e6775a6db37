/*
 * Reads dynamic-linking facts straight from 64-bit little-endian ELF files without loading them.
 * ElfFile opens a file once and serves bounds-checked reads. dynamicTexts checks the header, finds
 * the first dynamic section and its string table, and collects the strings of entries with one
 * tag; it backs both the needed-library list and the run-path folders. elfFileExtent instead walks
 * every program and section header to find how far the ELF data reaches. Each function opens its
 * own ElfFile, and any range past the file's end makes the result absent.
 */
#include "platform/ElfNeededLibraries.h"

#include <algorithm>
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
    // When the open fails or the path is not a regular file, size_ stays 0, so every read of a
    // nonzero count fails and callers see an unreadable file.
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

    // The check compares count with size_ - offset, after ruling out offset > size_, so large
    // values from a damaged header cannot wrap around: offset 90 with count 20 in a 100-byte file
    // fails. pread may return fewer bytes than asked, so the loop goes on until all are read, and
    // a result of 0 or an error fails the whole read.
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
    // Negative when the open failed; the destructor closes it only when it is valid.
    int descriptor_;
    std::uint64_t size_ = 0;
};

// Section headers lie at e_shoff plus index times e_shentsize; an index past e_shnum, such as a
// bad sh_link, fails before any read.
bool readSection(const ElfFile& file, const Elf64_Ehdr& header, unsigned index,
                 Elf64_Shdr& section) {
    if (index >= header.e_shnum) return false;
    return file.read(header.e_shoff + std::uint64_t(index) * header.e_shentsize, &section,
                     sizeof section);
}

// The texts of the dynamic entries tagged `tag`, in their order.
std::optional<std::vector<std::string>> dynamicTexts(const std::filesystem::path& path,
                                                     std::int64_t tag) {
    const ElfFile file(path);
    Elf64_Ehdr header{};
    if (!file.read(0, &header, sizeof header)) return std::nullopt;
    // Only 64-bit little-endian files are read, and only when their section header size matches
    // Elf64_Shdr, because headers are copied byte for byte into these structures.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;

    for (unsigned index = 0; index < header.e_shnum; ++index) {
        Elf64_Shdr dynamic{};
        if (!readSection(file, header, index, dynamic)) return std::nullopt;
        // Only the first dynamic section is used; the function returns from inside the loop once
        // it is found.
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        Elf64_Shdr names{};
        // A dynamic section's sh_link names its string table, which is loaded whole so that each
        // entry's text can be cut from memory.
        if (!readSection(file, header, dynamic.sh_link, names) || names.sh_type != SHT_STRTAB ||
            names.sh_offset > file.size() || names.sh_size > file.size() - names.sh_offset)
            return std::nullopt;
        std::string table(names.sh_size, '\0');
        if (!file.read(names.sh_offset, table.data(), table.size())) return std::nullopt;

        std::vector<std::string> texts;
        // A trailing partial entry is ignored: a 500-byte section holds 31 entries of 16 bytes.
        const std::uint64_t count = dynamic.sh_size / sizeof(Elf64_Dyn);
        for (std::uint64_t entry = 0; entry < count; ++entry) {
            Elf64_Dyn value{};
            if (!file.read(dynamic.sh_offset + entry * sizeof value, &value, sizeof value))
                return std::nullopt;
            // DT_NULL ends the list; entries after it are not read.
            if (value.d_tag == DT_NULL) break;
            if (value.d_tag != tag) continue;
            // d_val is an offset into the string table, and the text runs to the next zero byte:
            // with the table "\0libc.so.6\0" and offset 1, the zero is found at 10 and the text is
            // libc.so.6. An offset past the table, or a text with no zero, makes the whole result
            // absent.
            const std::uint64_t start = value.d_un.d_val;
            const std::size_t end =
                start < table.size() ? table.find('\0', start) : std::string::npos;
            if (end == std::string::npos) return std::nullopt;
            texts.push_back(table.substr(start, end - start));
        }
        return texts;
    }
    // A static program needs nothing.
    return std::vector<std::string>();
}

} // namespace

std::optional<std::vector<std::string>> elfNeededLibraries(const std::filesystem::path& path) {
    return dynamicTexts(path, DT_NEEDED);
}

// DT_RPATH is consulted only when the file can be read and has no DT_RUNPATH entry; an unreadable
// file yields no folders rather than an error.
std::vector<std::filesystem::path> elfLibraryFolders(const std::filesystem::path& path) {
    std::optional<std::vector<std::string>> paths = dynamicTexts(path, DT_RUNPATH);
    if (paths && paths->empty()) paths = dynamicTexts(path, DT_RPATH);
    std::vector<std::filesystem::path> folders;
    if (!paths) return folders;
    const std::string origin = path.parent_path().string();
    for (const std::string& list : *paths) {
        std::size_t start = 0;
        // Each entry is a colon-separated list. The loop runs while start <= size, so the last
        // field is read even without a trailing colon, and empty fields, as in "a::b", are
        // dropped. For /app/bin/player, "$ORIGIN/../lib:/opt/x" gives /app/bin/../lib and /opt/x.
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            std::string folder = list.substr(start, end - start);
            // Both spellings are replaced at every occurrence; after each replacement the search
            // starts again from the beginning of the field.
            for (const std::string_view name : {"${ORIGIN}", "$ORIGIN"})
                for (std::size_t at = folder.find(name); at != std::string::npos;
                     at = folder.find(name))
                    folder.replace(at, name.size(), origin);
            if (!folder.empty()) folders.emplace_back(folder);
            start = end + 1;
        }
    }
    return folders;
}

// The header checks match dynamicTexts, and the program header size must also match Elf64_Phdr,
// because program headers are read at steps of that size.
std::optional<std::uint64_t> elfFileExtent(const std::filesystem::path& path) {
    const ElfFile file(path);
    Elf64_Ehdr header{};
    if (!file.read(0, &header, sizeof header)) return std::nullopt;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_phentsize != sizeof(Elf64_Phdr))
        return std::nullopt;
    std::uint64_t extent = sizeof header;
    // Checks that a range lies inside the file and raises extent to its end, comparing in the same
    // overflow-free way as ElfFile::read. Example: a 64-byte header, program headers ending at 400
    // and a section table ending at 9,000 give 9,000 when no segment or section reaches further.
    const auto reach = [&](std::uint64_t offset, std::uint64_t count) {
        if (offset > file.size() || count > file.size() - offset) return false;
        extent = std::max(extent, offset + count);
        return true;
    };
    // The two header tables count too; each count is a 16-bit field, so count times entry size
    // cannot overflow 64 bits.
    if (!reach(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(Elf64_Phdr)) ||
        !reach(header.e_shoff, std::uint64_t(header.e_shnum) * sizeof(Elf64_Shdr)))
        return std::nullopt;
    for (unsigned index = 0; index < header.e_phnum; ++index) {
        Elf64_Phdr segment{};
        if (!file.read(header.e_phoff + std::uint64_t(index) * sizeof segment, &segment,
                       sizeof segment) ||
            !reach(segment.p_offset, segment.p_filesz))
            return std::nullopt;
    }
    for (unsigned index = 0; index < header.e_shnum; ++index) {
        Elf64_Shdr section{};
        if (!readSection(file, header, index, section)) return std::nullopt;
        // SHT_NOBITS sections take no bytes in the file, so their offset and size are not counted.
        if (section.sh_type != SHT_NOBITS && !reach(section.sh_offset, section.sh_size))
            return std::nullopt;
    }
    // Everything from extent to the file's end lies outside every part the headers name.
    return extent;
}

} // namespace tomelet
