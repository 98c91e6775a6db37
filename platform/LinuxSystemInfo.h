#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The screen as the window system measured it at start; all 0 without one.
struct ScreenMeasure {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The colour count of a display depth: 2 to the power of the bits up to 8 bits, 65536 for 15
// or 16 bits, 262144 for 18 bits, 16777216 otherwise. 0 bits (no screen) gives 0.
std::int64_t coloursOfDepth(int bitsPerPixel);

// The machine and the user as Linux tells them, in the nearest form a publication made for
// Windows expects. The screen comes from the window system, which the core does not reach:
// the runner without one reports 0 for it, as the variables do with no provider at all.
// Texts are code-page bytes; folders end with "/".
class LinuxSystemInfo final : public SystemInfo {
public:
    // Reads what does not change during the run: the user, the locale, the system's version.
    explicit LinuxSystemInfo(ScreenMeasure screen = {});

    int screenWidth() const override { return screen_.width; }
    int screenHeight() const override { return screen_.height; }
    std::int64_t screenColours() const override { return coloursOfDepth(screen_.bitsPerPixel); }
    int screenBits() const override { return screen_.bitsPerPixel; }
    std::optional<std::string> userName() const override { return userName_; }
    std::string languageName() const override { return languageName_; }
    std::optional<std::string> languageAbbreviation() const override {
        return languageAbbreviation_;
    }
    // VER_PLATFORM_WIN32_NT: publications test for 1 (the 9x family) to take the paths of a
    // single-user system without protected memory; Linux is multi-user and protected, so the
    // NT-family paths (tone function, no direct speaker access) are the ones that fit.
    int platformId() const override { return 2; }
    std::string systemVersion() const override { return systemVersion_; }
    std::string systemVersionName() const override { return systemVersionName_; }
    std::string systemBuild() const override { return systemBuild_; }
    // Looked up on each read, as mounts come and go.
    std::optional<std::string> cdRomDrive() const override;
    std::optional<std::string> networkDrive() const override;
    std::optional<std::uint32_t> systemVolumeSerial() const override;
    std::string systemFolder() const override;
    std::string windowsFolder() const override;
    std::optional<std::string> documentsFolder() const override;
    // Linux keeps programs in no folder of their own: the absent value's "C:\Program Files\"
    // then lands in the drive table like any other hard-coded path.
    std::optional<std::string> programFilesFolder() const override { return std::nullopt; }
    std::string programFile() const override;

private:
    ScreenMeasure screen_;
    std::optional<std::string> userName_;
    std::string languageName_;
    std::optional<std::string> languageAbbreviation_;
    std::string systemVersion_;
    std::string systemVersionName_;
    std::string systemBuild_;
};

// ---- the pieces the provider reads the system with ----

// The user the process runs as; nothing when the system cannot tell.
std::optional<std::string> runningUserName();
// The running kernel's version, versionMajorMinor() of its release; empty when unknown.
std::string runningKernelVersion();
// The file of the running program, as a publication path; empty when unknown.
std::string runningProgramFile();

// A kernel release cut before its second ".": "6.1.0-18-amd64" -> "6.1"; a release without
// a second "." stays whole.
std::string versionMajorMinor(std::string_view release);
// The build counter at the start of the kernel's version text ("#1 SMP PREEMPT_DYNAMIC
// Debian 6.1.76-1 ..." -> "1"); empty when the text does not start with one.
std::string kernelBuildNumber(std::string_view version);

// The value of `key` in an os-release text (KEY=value lines, the value bare or in single or
// double quotes, "\" escaping inside double quotes). Nothing when the key is missing or its
// line does not read (an unclosed quote, for example). The last line of the key wins.
std::optional<std::string> osReleaseValue(std::string_view text, std::string_view key);

// The English name of a locale's language and the three-letter abbreviation Windows gives it:
// the language's two letters and a letter for the country ("ENU" English (United States),
// "ENG" English (United Kingdom), "DEU" German (Germany), "DES" German (Switzerland)).
struct LanguageNames {
    std::string_view name;
    std::string_view abbreviation;
};
// From a POSIX locale name, "language[_TERRITORY][.codeset][@modifier]": a known language
// with a territory it is not listed with takes the abbreviation of its main country. Nothing
// for "C", "POSIX" and languages not in the table.
std::optional<LanguageNames> languageOfLocale(std::string_view locale);
// The locale that names the language of messages: LC_ALL, else LC_MESSAGES, else LANG, the
// first that is set and not empty.
std::string messagesLocale();

// One line of /proc/self/mounts: where a file system is mounted and its type.
struct MountEntry {
    std::string mountPoint;
    std::string type;
};
// The lines of a mounts text ("device mount-point type options dump pass", with "\040"-style
// octal escapes in the fields); lines with fewer than three fields are left out.
std::vector<MountEntry> parseMounts(std::string_view text);
// The mount that holds an absolute path: the one with the longest mount point that is the path
// or one of its parents, the later line winning among equal ones (it is mounted on top).
const MountEntry* mountHolding(const std::vector<MountEntry>& mounts, std::string_view path);

enum class DriveKind { Fixed, CdRom, Network };
// By the file-system type: iso9660 and udf are CD-ROMs; nfs, nfs4, cifs, smb3, smbfs and
// sshfs (also as "fuse.sshfs") are network drives; anything else is fixed.
DriveKind driveKindOf(std::string_view fileSystemType);
// The first drive letter, A to Z, whose folder lies on a mount of `kind`, written "X:\".
// `folderOfDrive` gives the absolute native folder a letter maps to, or nothing when the
// letter has no existing folder.
std::optional<std::string>
firstDriveOf(DriveKind kind, const std::vector<MountEntry>& mounts,
             const std::function<std::optional<std::string>(char letter)>& folderOfDrive);

} // namespace tomelet
