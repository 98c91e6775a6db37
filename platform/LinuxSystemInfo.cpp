/*
 * Answers system questions on Linux from the kernel, the environment and system files. The
 * constructor gathers what stays fixed for the run: user name, message language, kernel version
 * and build, and distribution name. Drive questions read the mount table and match drive letters
 * to the mounts that hold their folders. Folders handed out go through toPublicationPath. The
 * parsing helpers take text and return values without touching the system.
 */
#include "platform/LinuxSystemInfo.h"

#include "platform/CodePage.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/RunningProgram.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <system_error>
#include <unistd.h>

namespace tomelet {

namespace fs = std::filesystem;

namespace {

// Far more than any os-release or mount table holds; a larger text is not one.
constexpr std::size_t LargestSystemText = 4 * 1024 * 1024;

struct LanguageRow {
    std::string_view language;
    std::string_view territory;
    std::string_view name;
    std::string_view abbreviation;
};

// The first row of a language is its main country, whose abbreviation a locale of another
// territory takes.
constexpr LanguageRow Languages[] = {
    {"en", "US", "English", "ENU"},    {"en", "GB", "English", "ENG"},
    {"en", "AU", "English", "ENA"},    {"en", "CA", "English", "ENC"},
    {"en", "NZ", "English", "ENZ"},    {"en", "IE", "English", "ENI"},
    {"en", "ZA", "English", "ENS"},    {"de", "DE", "German", "DEU"},
    {"de", "CH", "German", "DES"},     {"de", "AT", "German", "DEA"},
    {"de", "LU", "German", "DEL"},     {"de", "LI", "German", "DEC"},
    {"fr", "FR", "French", "FRA"},     {"fr", "BE", "French", "FRB"},
    {"fr", "CA", "French", "FRC"},     {"fr", "CH", "French", "FRS"},
    {"fr", "LU", "French", "FRL"},     {"es", "ES", "Spanish", "ESN"},
    {"es", "MX", "Spanish", "ESM"},    {"es", "AR", "Spanish", "ESS"},
    {"es", "CO", "Spanish", "ESO"},    {"es", "CL", "Spanish", "ESL"},
    {"it", "IT", "Italian", "ITA"},    {"it", "CH", "Italian", "ITS"},
    {"nl", "NL", "Dutch", "NLD"},      {"nl", "BE", "Dutch", "NLB"},
    {"pt", "PT", "Portuguese", "PTG"}, {"pt", "BR", "Portuguese", "PTB"},
    {"sv", "SE", "Swedish", "SVE"},    {"sv", "FI", "Swedish", "SVF"},
    {"da", "DK", "Danish", "DAN"},     {"nb", "NO", "Norwegian", "NOR"},
    {"no", "NO", "Norwegian", "NOR"},  {"nn", "NO", "Norwegian", "NON"},
    {"fi", "FI", "Finnish", "FIN"},    {"is", "IS", "Icelandic", "ISL"},
    {"pl", "PL", "Polish", "PLK"},     {"cs", "CZ", "Czech", "CSY"},
    {"sk", "SK", "Slovak", "SKY"},     {"sl", "SI", "Slovenian", "SLV"},
    {"hr", "HR", "Croatian", "HRV"},   {"hu", "HU", "Hungarian", "HUN"},
    {"ro", "RO", "Romanian", "ROM"},   {"bg", "BG", "Bulgarian", "BGR"},
    {"ru", "RU", "Russian", "RUS"},    {"uk", "UA", "Ukrainian", "UKR"},
    {"el", "GR", "Greek", "ELL"},      {"tr", "TR", "Turkish", "TRK"},
    {"et", "EE", "Estonian", "ETI"},   {"lv", "LV", "Latvian", "LVI"},
    {"lt", "LT", "Lithuanian", "LTH"}, {"ca", "ES", "Catalan", "CAT"},
    {"he", "IL", "Hebrew", "HEB"},     {"ar", "SA", "Arabic", "ARA"},
    {"ar", "EG", "Arabic", "ARE"},     {"ja", "JP", "Japanese", "JPN"},
    {"ko", "KR", "Korean", "KOR"},     {"zh", "CN", "Chinese", "CHS"},
    {"zh", "TW", "Chinese", "CHT"},    {"zh", "HK", "Chinese", "ZHH"},
    {"zh", "SG", "Chinese", "ZHI"},    {"th", "TH", "Thai", "THA"},
    {"vi", "VN", "Vietnamese", "VIT"}, {"id", "ID", "Indonesian", "IND"},
    {"ms", "MY", "Malay", "MSL"},      {"hi", "IN", "Hindi", "HIN"},
    {"fa", "IR", "Farsi", "FAR"},      {"sr", "RS", "Serbian", "SRL"},
    {"eu", "ES", "Basque", "EUQ"},     {"gl", "ES", "Galician", "GLC"},
};

std::string readVersionName(std::string_view fallback) {
    // A file that cannot be read, or that names nothing, passes on to the next one; the caller's
    // text is the last fallback.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::string text;
        if (readFile(file, text, LargestSystemText) != 0) continue;
        // PRETTY_NAME is preferred over NAME, and an empty value counts as missing.
        if (auto name = osReleaseValue(text, "PRETTY_NAME"); name && !name->empty())
            return fromUtf8(*name);
        if (auto name = osReleaseValue(text, "NAME"); name && !name->empty())
            return fromUtf8(*name);
    }
    return std::string(fallback);
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes space, tab, newline and backslash in mount fields as "\ooo".
std::string unescapedMountField(std::string_view field) {
    std::string text;
    for (std::size_t index = 0; index < field.size(); ++index) {
        // Only a backslash followed by three octal digits is an escape. For example, a\040b gives
        // 0*64 + 4*8 + 0 = 32, a space, so "a b"; any other backslash is copied as it stands.
        if (field[index] == '\\' && index + 3 < field.size() && isOctalDigit(field[index + 1]) &&
            isOctalDigit(field[index + 2]) && isOctalDigit(field[index + 3])) {
            const int code = (field[index + 1] - '0') * 64 + (field[index + 2] - '0') * 8 +
                             (field[index + 3] - '0');
            if (code < 256) {
                text += static_cast<char>(code);
                index += 3;
                continue;
            }
        }
        text += field[index];
    }
    return text;
}

std::optional<std::string> existingDriveFolder(char letter) {
    std::error_code error;
    // canonical resolves links and fails for a missing folder, so only drives that exist are
    // matched, and by their real path.
    const fs::path folder = fs::canonical(driveRoot(letter), error);
    if (error) return std::nullopt;
    return folder.string();
}

std::optional<std::string> driveOfKind(DriveKind kind) {
    std::string text;
    if (readFile("/proc/self/mounts", text, LargestSystemText) != 0) return std::nullopt;
    return firstDriveOf(kind, parseMounts(text), existingDriveFolder);
}

} // namespace

// Depths up to 8 give 2 to that power (4 gives 16, 8 gives 256); 15 and 16 give 65536, and 18
// gives 262144. Any other positive depth, 24 or 32 among them, gives 16777216.
std::int64_t coloursOfDepth(int bitsPerPixel) {
    if (bitsPerPixel <= 0) return 0;
    if (bitsPerPixel <= 8) return std::int64_t{1} << bitsPerPixel;
    if (bitsPerPixel == 15 || bitsPerPixel == 16) return 65536;
    if (bitsPerPixel == 18) return 262144;
    return 16777216;
}

LinuxSystemInfo::LinuxSystemInfo(ScreenMeasure screen)
    : screen_(screen), userName_(runningUserName()) {
    // An unknown or unset locale leaves the language name and abbreviation unassigned.
    if (const std::optional<LanguageNames> language = languageOfLocale(messagesLocale())) {
        languageName_ = language->name;
        languageAbbreviation_ = std::string(language->abbreviation);
    }
    utsname names{};
    // When uname fails, version and build are empty, and the distribution name falls back to empty
    // text.
    const bool known = ::uname(&names) == 0;
    systemVersion_ = known ? versionMajorMinor(names.release) : std::string();
    systemBuild_ = known ? kernelBuildNumber(names.version) : std::string();
    systemVersionName_ = readVersionName(known ? names.sysname : "");
}

std::optional<std::string> runningUserName() {
    // The effective user's account name is preferred, with getlogin as the fallback; an empty name
    // counts as none.
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name != nullptr && *entry->pw_name != '\0')
        return fromUtf8(entry->pw_name);
    if (const char* login = ::getlogin(); login != nullptr && *login != '\0')
        return fromUtf8(login);
    return std::nullopt;
}

std::string runningKernelVersion() {
    utsname names{};
    if (::uname(&names) != 0) return {};
    return versionMajorMinor(names.release);
}

std::string runningProgramFile() {
    const fs::path program = runningProgram();
    // An empty path from runningProgram gives empty text, not a converted path.
    if (program.empty()) return {};
    return toPublicationPath(program.string());
}

std::optional<std::string> LinuxSystemInfo::cdRomDrive() const {
    return driveOfKind(DriveKind::CdRom);
}

std::optional<std::string> LinuxSystemInfo::networkDrive() const {
    return driveOfKind(DriveKind::Network);
}

// The file-system id statvfs gives (f_fsid; for ext4 and btrfs folded from the file system's
// UUID, for others from its device), low 32 bits: like a volume serial it is fixed for the
// file system and differs between file systems. The folder of drive C: need not exist yet, so
// the nearest existing parent stands for it.
std::optional<std::uint32_t> LinuxSystemInfo::systemVolumeSerial() const {
    fs::path folder = driveRoot('C');
    std::error_code error;
    // Climbs towards the root until a folder exists; has_relative_path ends the climb at the root.
    while (!fs::exists(folder, error) && folder.has_relative_path())
        folder = folder.parent_path();
    struct statvfs volume {};
    // The id comes from the file system that holds that folder; a failing statvfs gives no serial.
    if (::statvfs(folder.c_str(), &volume) != 0) return std::nullopt;
    const auto serial = static_cast<std::uint32_t>(volume.f_fsid);
    if (serial == 0) return std::nullopt;
    return serial;
}

std::string LinuxSystemInfo::systemFolder() const {
    return toPublicationPath(tomelet::systemFolder());
}

std::string LinuxSystemInfo::windowsFolder() const {
    return toPublicationPath(tomelet::windowsFolder());
}

std::optional<std::string> LinuxSystemInfo::documentsFolder() const {
    const std::optional<std::string> folder = tomelet::documentsFolder();
    if (!folder) return std::nullopt;
    return toPublicationPath(*folder);
}

std::string LinuxSystemInfo::programFile() const {
    return runningProgramFile();
}

// Keeps the text up to the second dot: "6.5.0-14-generic" gives "6.5". With "6.5" find gives npos
// and the whole text stays; "6" is returned as it is.
std::string versionMajorMinor(std::string_view release) {
    const std::size_t firstDot = release.find('.');
    if (firstDot == std::string_view::npos) return std::string(release);
    return std::string(release.substr(0, release.find('.', firstDot + 1)));
}

std::string kernelBuildNumber(std::string_view version) {
    // "#12 SMP" finds its first non-digit at index 3, so the length is 3 - 1 = 2 and the result is
    // "12". A version without '#' gives empty text.
    if (!version.starts_with('#')) return {};
    const std::size_t end = version.find_first_not_of("0123456789", 1);
    return std::string(version.substr(1, end == std::string_view::npos ? end : end - 1));
}

std::optional<std::string> osReleaseValue(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    // Every line is looked at, so for a key given twice the last well-formed line wins.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The key must be followed at once by '=': for the key NAME, the line NAMEX=1 is skipped.
        if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") continue;
        const std::string_view raw = line.substr(key.size() + 1);
        std::string value;
        bool closed = true;
        // A value that opens with a double or single quote runs to the matching quote; an unquoted
        // value is taken as it stands, spaces included.
        if (!raw.empty() && (raw.front() == '"' || raw.front() == '\'')) {
            const char quote = raw.front();
            closed = false;
            for (std::size_t index = 1; index < raw.size(); ++index) {
                const char c = raw[index];
                if (c == quote) {
                    // A value counts only if its closing quote ends the line. A value like "a" b,
                    // or a quote never closed, is ignored, leaving any earlier value.
                    closed = index + 1 == raw.size();
                    break;
                }
                // Inside double quotes, a backslash before a double quote, a backslash, a dollar
                // sign or a backtick is dropped; before any other character it is kept.
                if (quote == '"' && c == '\\' && index + 1 < raw.size() &&
                    std::string_view("\"\\$`").find(raw[index + 1]) != std::string_view::npos) {
                    value += raw[++index];
                } else {
                    value += c;
                }
            }
        } else {
            value = raw;
        }
        if (closed) found = std::move(value);
    }
    return found;
}

std::optional<LanguageNames> languageOfLocale(std::string_view locale) {
    // The language runs to the first '_', '.' or '@': "de_AT.UTF-8" gives "de" with territory
    // "AT", while "de.UTF-8" has no territory.
    const std::size_t languageEnd = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, languageEnd);
    std::string_view territory;
    if (languageEnd != std::string_view::npos && locale[languageEnd] == '_') {
        territory = locale.substr(languageEnd + 1);
        territory = territory.substr(0, territory.find_first_of(".@"));
    }
    const LanguageRow* main = nullptr;
    for (const LanguageRow& row : Languages) {
        // An exact territory match returns at once; otherwise the language's first row is kept, so
        // "de_BE" gives the de/DE row. A locale such as "C", or an empty one, matches no row.
        if (row.language != language) continue;
        if (row.territory == territory) return LanguageNames{row.name, row.abbreviation};
        if (main == nullptr) main = &row;
    }
    if (main == nullptr) return std::nullopt;
    return LanguageNames{main->name, main->abbreviation};
}

std::string messagesLocale() {
    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty wins; the result is
    // empty when none is.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::vector<MountEntry> parseMounts(std::string_view text) {
    std::vector<MountEntry> mounts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Only the first three fields are read: device, mount point and file system type. The
        // device is not kept.
        std::array<std::string_view, 3> fields;
        std::size_t count = 0;
        while (count < fields.size()) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos) break;
            line.remove_prefix(start);
            const std::size_t stop = line.find_first_of(" \t");
            fields[count++] = line.substr(0, stop);
            line = stop == std::string_view::npos ? std::string_view() : line.substr(stop);
        }
        if (count < fields.size()) continue;
        mounts.push_back({unescapedMountField(fields[1]), unescapedMountField(fields[2])});
    }
    return mounts;
}

const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, std::string_view path) {
    const MountEntry* holding = nullptr;
    std::size_t holdingLength = 0;
    for (const MountEntry& mount : mounts) {
        std::string_view point = mount.mountPoint;
        // Trailing slashes are stripped, except for the root's single one, so "/mnt/" compares as
        // "/mnt".
        while (point.size() > 1 && point.back() == '/')
            point.remove_suffix(1);
        if (!point.starts_with('/') || !path.starts_with(point)) continue;
        const bool holds =
            point.size() == 1 || path.size() == point.size() || path[point.size()] == '/';
        // The longest holding mount point wins. Only a shorter one is skipped, so of two of equal
        // length the later entry replaces the earlier one.
        if (!holds || (holding != nullptr && point.size() < holdingLength)) continue;
        holding = &mount;
        holdingLength = point.size();
    }
    return holding;
}

DriveKind driveKindOf(std::string_view fileSystemType) {
    // A FUSE type is judged by the part after "fuse.", so "fuse.sshfs" counts as a network drive.
    if (fileSystemType.starts_with("fuse.")) fileSystemType.remove_prefix(5);
    for (std::string_view type : {"iso9660", "udf"}) {
        if (fileSystemType == type) return DriveKind::CdRom;
    }
    for (std::string_view type : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs"}) {
        if (fileSystemType == type) return DriveKind::Network;
    }
    return DriveKind::Fixed;
}

std::optional<std::string>
firstDriveOf(DriveKind kind, const std::vector<MountEntry>& mounts,
             const std::function<std::optional<std::string>(char letter)>& folderOfDrive) {
    // The first letter whose folder lies on a mount of the asked kind is returned, as in D:\.
    // Letters with no folder, or with a folder under no listed mount, are skipped.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::optional<std::string> folder = folderOfDrive(letter);
        if (!folder) continue;
        const MountEntry* mount = mountHolding(mounts, *folder);
        if (mount != nullptr && driveKindOf(mount->type) == kind)
            return std::string(1, letter) + ":\\";
    }
    return std::nullopt;
}

} // namespace tomelet
