/*
 * Checks the text helpers that turn Linux reports into Windows-style system facts, and the
 * LinuxSystemInfo object that uses them. Kernel strings, os-release text, locale names and mount
 * tables are given as literals, so each parser runs without the host's files. messagesLocale and
 * the LinuxSystemInfo constructor take their input from the environment, which ScopedEnvironment
 * sets for each block. One mount table feeds parseMounts, and its entries then drive mountHolding
 * and firstDriveOf.
 */
#include "platform/LinuxSystemInfo.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>

namespace tomelet {
namespace {

// Only the text before the second dot is kept: "6.1.0-18-amd64" gives "6.1", while "4.19-rc1" has
// one dot and stays whole with its suffix. Text with no dot, or no text at all, comes back
// unchanged.
TEST(SystemVersionTexts, KernelReleaseIsCutBeforeItsSecondDot) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"6.1.0-18-amd64", "6.1"}, {"5.10.0", "5.10"}, {"6.1", "6.1"},
        {"4.19-rc1", "4.19-rc1"},  {"6", "6"},         {"", ""},
    };
    for (const auto& [release, version] : cases)
        EXPECT_EQ(versionMajorMinor(release), version) << release;
}

// The build is the run of digits right after a leading '#', so "#23-..." gives "23". A '#' later
// in the text, or one with no digits after it, gives empty text.
TEST(SystemVersionTexts, BuildIsTheKernelsBuildCounter) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)", "1"},
        {"#23-Ubuntu SMP Fri Mar 1 12:00:00 UTC 2024", "23"},
        {"#104", "104"},
        {"SMP #5", ""},
        {"#", ""},
        {"", ""},
    };
    for (const auto& [version, build] : cases)
        EXPECT_EQ(kernelBuildNumber(version), build) << version;
}

// Each line is a case for the reader: a comment, a CRLF ending, both quote kinds, a key that
// extends another key, escapes, an unclosed quote, text after a closing quote, an empty value, a
// repeated key, raw bytes and a last line with no newline.
constexpr std::string_view OsRelease = "# written by the distribution\n"
                                       "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                       "NAME=Debian\r\n"
                                       "VERSION_ID='12'\n"
                                       "PRETTY_NAME_SHORT=\"not the key\"\n"
                                       "QUOTED=\"say \\\"hi\\\" for \\$5 \\\\ \\n\"\n"
                                       "UNCLOSED=\"Debian\n"
                                       "TRAILING=\"a\"b\n"
                                       "EMPTY=\n"
                                       "TWICE=first\n"
                                       "TWICE=second\n"
                                       "BINARY=\x01\xFF\n"
                                       "LAST=no line end";

// Inside double quotes, a backslash before '"', '$' or '\' yields that character, while "\n" keeps
// both its characters. The later TWICE wins, yet PRETTY_NAME_SHORT does not replace PRETTY_NAME,
// so a key must match whole. nullopt marks the malformed values, VERSION (present only as the
// start of VERSION_ID) and the empty key.
TEST(OsRelease, ReadsBareQuotedAndEscapedValues) {
    const std::map<std::string_view, std::optional<std::string>> cases = {
        {"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME", "Debian"},
        {"VERSION_ID", "12"},
        {"QUOTED", "say \"hi\" for $5 \\ \\n"},
        {"EMPTY", ""},
        {"TWICE", "second"},
        {"BINARY", "\x01\xFF"},
        {"LAST", "no line end"},
        {"UNCLOSED", std::nullopt},
        {"TRAILING", std::nullopt},
        {"VERSION", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(osReleaseValue(OsRelease, key), value) << key;
}

// Fragments with no '=', an unclosed or mismatched quote, or a trailing backslash give nullopt.
// The sv and s suffixes keep the NUL inside both literals, which shows that a value is not cut at
// a zero byte.
TEST(OsRelease, TextThatIsNotOneGivesNothingOrWhatItHolds) {
    using namespace std::literals;
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"", std::nullopt},
        {"\n\n\n", std::nullopt},
        {"=\"", std::nullopt},
        {"PRETTY_NAME", std::nullopt},
        {"PRETTY_NAME=\"", std::nullopt},
        {"PRETTY_NAME='a\"", std::nullopt},
        {"PRETTY_NAME=\"a\\", std::nullopt},
        {"PRETTY_NAME=\"a\0b\""sv, "a\0b"s},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(osReleaseValue(text, "PRETTY_NAME"), value) << text;
}

// The name follows the language code, and the abbreviation also depends on the region. So en_GB
// gives ENG but en_IN falls back to ENU, and a bare "pt" gives PTG against PTB for pt_BR. Codeset
// and "@" suffixes are ignored.
TEST(LocaleLanguage, NamesAndAbbreviatesTheLanguageAsWindowsDoes) {
    struct Case {
        std::string_view locale;
        std::string_view name;
        std::string_view abbreviation;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "English", "ENU"}, {"en_GB.utf8", "English", "ENG"},
        {"en", "English", "ENU"},          {"en_IN", "English", "ENU"},
        {"de_DE@euro", "German", "DEU"},   {"de_CH.UTF-8", "German", "DES"},
        {"de_BE", "German", "DEU"},        {"fr_CA.ISO-8859-1", "French", "FRC"},
        {"pt_BR", "Portuguese", "PTB"},    {"pt", "Portuguese", "PTG"},
        {"zh_TW.UTF-8", "Chinese", "CHT"}, {"nb_NO.UTF-8", "Norwegian", "NOR"},
        {"es_ES.UTF-8", "Spanish", "ESN"}, {"ja_JP.eucJP", "Japanese", "JPN"},
    };
    for (const Case& row : cases) {
        const std::optional<LanguageNames> language = languageOfLocale(row.locale);
        // Stops this test at the first unknown locale, so the lines below never read an empty
        // optional.
        ASSERT_TRUE(language) << row.locale;
        EXPECT_EQ(language->name, row.name) << row.locale;
        EXPECT_EQ(language->abbreviation, row.abbreviation) << row.locale;
    }
}

// Besides C and POSIX, unknown codes, a missing or one-letter language and an upper-case "EN" all
// give nullopt.
TEST(LocaleLanguage, NothingForLocalesWithoutALanguage) {
    for (std::string_view locale :
         {"", "C", "POSIX", "C.UTF-8", "xx_YY.UTF-8", "_US", "e", "EN_us"})
        EXPECT_FALSE(languageOfLocale(locale)) << locale;
}

// The order is LC_ALL, then LC_MESSAGES, then LANG. The second block shows that an empty LC_ALL is
// passed over just like an unset one.
TEST(LocaleLanguage, MessagesLocaleFollowsThePosixOrder) {
    {
        ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
        ScopedEnvironment messages("LC_MESSAGES", "fr_FR.UTF-8");
        ScopedEnvironment lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(messagesLocale(), "de_DE.UTF-8");
    }
    {
        ScopedEnvironment all("LC_ALL", "");
        ScopedEnvironment messages("LC_MESSAGES", "fr_FR.UTF-8");
        ScopedEnvironment lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(messagesLocale(), "fr_FR.UTF-8");
    }
    {
        ScopedEnvironment all("LC_ALL", std::nullopt);
        ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
        ScopedEnvironment lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(messagesLocale(), "en_US.UTF-8");
    }
}

// Lines take the /proc/mounts form: device, mount point, type, options and two numbers. They
// include octal escapes, a mount point ending in '/', /mnt/over mounted twice, and three lines too
// short to use.
constexpr std::string_view Mounts = "overlay / overlay rw,relatime,lowerdir=/a:/b 0 0\n"
                                    "proc /proc proc rw,nosuid 0 0\n"
                                    "/dev/sda1 /home ext4 rw,relatime 0 0\n"
                                    "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                    "server:/export /mnt/shared\\040files nfs4 rw 0 0\n"
                                    "//nas/music /mnt/music/ cifs rw 0 0\n"
                                    "user@host:/srv /home/user/remote fuse.sshfs rw 0 0\n"
                                    "tmpfs /mnt/over tmpfs rw 0 0\n"
                                    "server:/over /mnt/over nfs rw 0 0\n"
                                    "short line\n"
                                    "\n"
                                    "   \t \n"
                                    "/dev/sdb1 /weird\\134name\\0 ext4 rw 0 0\n"
                                    "/dev/sdc1 /bad\\999 ext4";

// Fourteen lines give eleven entries, so lines with fewer than three fields are dropped, while the
// last line needs no more than three. Only valid three-digit octal escapes are decoded: "\134"
// becomes '\', but "\0" and "\999" stay as written.
TEST(Mounts, ReadsMountPointAndTypeWithEscapes) {
    const std::vector<MountEntry> mounts = parseMounts(Mounts);
    ASSERT_EQ(mounts.size(), 11u);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].type, "overlay");
    EXPECT_EQ(mounts[4].mountPoint, "/mnt/shared files");
    EXPECT_EQ(mounts[4].type, "nfs4");
    EXPECT_EQ(mounts[6].type, "fuse.sshfs");
    EXPECT_EQ(mounts[9].mountPoint, "/weird\\name\\0");
    EXPECT_EQ(mounts[10].mountPoint, "/bad\\999");
}

// The longest mount point that equals the path, or is followed in it by '/', wins. So "/homework"
// is not under "/home", and "/mnt/music/" still holds "/mnt/music/x".
TEST(Mounts, TheLongestHoldingMountPointWins) {
    const std::vector<MountEntry> mounts = parseMounts(Mounts);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/", "/"},
        {"/etc/os-release", "/"},
        {"/home/user/data", "/home"},
        {"/homework", "/"},
        {"/home/user/remote/x", "/home/user/remote"},
        {"/media/cdrom", "/media/cdrom"},
        {"/mnt/shared files/a", "/mnt/shared files"},
        {"/mnt/music/x", "/mnt/music/"},
    };
    for (const auto& [path, point] : cases) {
        const MountEntry* mount = mountHolding(mounts, path);
        ASSERT_NE(mount, nullptr) << path;
        EXPECT_EQ(mount->mountPoint, point) << path;
    }
    // The later of the two /mnt/over lines, the nfs one, is the one chosen.
    EXPECT_EQ(mountHolding(mounts, "/mnt/over/a")->type, "nfs");
    EXPECT_EQ(mountHolding(mounts, "relative/path"), nullptr);
    EXPECT_EQ(mountHolding({}, "/"), nullptr);
}

// Types match whole: "nfsd" is not "nfs", and "fuse." with no name after it stays Fixed, like any
// unknown or empty type.
TEST(Mounts, KindsOfFileSystems) {
    const std::pair<std::string_view, DriveKind> cases[] = {
        {"iso9660", DriveKind::CdRom}, {"udf", DriveKind::CdRom},
        {"nfs", DriveKind::Network},   {"nfs4", DriveKind::Network},
        {"cifs", DriveKind::Network},  {"smb3", DriveKind::Network},
        {"smbfs", DriveKind::Network}, {"fuse.sshfs", DriveKind::Network},
        {"sshfs", DriveKind::Network}, {"ext4", DriveKind::Fixed},
        {"overlay", DriveKind::Fixed}, {"fuse.", DriveKind::Fixed},
        {"nfsd", DriveKind::Fixed},    {"", DriveKind::Fixed},
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(driveKindOf(type), kind) << type;
}

// Of the mapped letters, the earliest whose folder lies on a mount of the wanted kind comes back
// as "X:\". E lies on the cifs mount and F on the CD, and C on /home comes before Z on /.
TEST(Mounts, FirstDriveLetterOnAMountOfTheKind) {
    const std::vector<MountEntry> mounts = parseMounts(Mounts);
    const std::map<char, std::string> drives = {{'C', "/home/user/.local/share/c"},
                                                {'E', "/mnt/music/albums"},
                                                {'F', "/media/cdrom"},
                                                {'G', "/mnt/shared files"},
                                                {'Z', "/"}};
    const auto folderOf = [&drives](char letter) -> std::optional<std::string> {
        const auto found = drives.find(letter);
        if (found == drives.end()) return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(firstDriveOf(DriveKind::Network, mounts, folderOf), "E:\\");
    EXPECT_EQ(firstDriveOf(DriveKind::CdRom, mounts, folderOf), "F:\\");
    EXPECT_EQ(firstDriveOf(DriveKind::Fixed, mounts, folderOf), "C:\\");

    // With only Z mapped, to the root's overlay mount, no letter reaches a CD or network mount. An
    // empty table finds nothing either.
    const auto onlyRoot = [](char letter) -> std::optional<std::string> {
        if (letter == 'Z') return "/";
        return std::nullopt;
    };
    EXPECT_EQ(firstDriveOf(DriveKind::CdRom, mounts, onlyRoot), std::nullopt);
    EXPECT_EQ(firstDriveOf(DriveKind::Network, mounts, onlyRoot), std::nullopt);
    EXPECT_EQ(firstDriveOf(DriveKind::Network, {}, folderOf), std::nullopt);
}

// Depths up to 24 give two to that power, and 15 bits counts as 65536, like 16. Deeper depths stop
// at 16777216, and zero gives zero.
TEST(ScreenColours, ColourCountOfADepth) {
    const std::pair<int, std::int64_t> cases[] = {
        {0, 0},      {1, 2},       {4, 16},        {8, 256},       {15, 65536},
        {16, 65536}, {18, 262144}, {24, 16777216}, {30, 16777216}, {32, 16777216},
    };
    for (const auto& [bits, colours] : cases)
        EXPECT_EQ(coloursOfDepth(bits), colours) << bits;
}

// Each object is made after its LC_ALL is set, because its language comes from the locale in force
// at that time. fr_CH gives FRS, while C gives an empty name and no abbreviation.
TEST(LinuxSystemInfo, ReadsTheLanguageOfTheMessagesLocaleAtStart) {
    ScopedEnvironment all("LC_ALL", "fr_CH.UTF-8");
    const LinuxSystemInfo swiss;
    EXPECT_EQ(swiss.languageName(), "French");
    EXPECT_EQ(swiss.languageAbbreviation(), "FRS");

    ScopedEnvironment plain("LC_ALL", "C");
    const LinuxSystemInfo unknown;
    EXPECT_EQ(unknown.languageName(), "");
    EXPECT_EQ(unknown.languageAbbreviation(), std::nullopt);
}

// Without a ScreenMeasure every size is zero. With one, the width, height and bits are kept, and
// 16 bits report 65536 colours.
TEST(LinuxSystemInfo, ScreenIsWhatWasMeasured) {
    const LinuxSystemInfo headless;
    EXPECT_EQ(headless.screenWidth(), 0);
    EXPECT_EQ(headless.screenColours(), 0);
    const LinuxSystemInfo measured(ScreenMeasure{1920, 1080, 16});
    EXPECT_EQ(measured.screenWidth(), 1920);
    EXPECT_EQ(measured.screenHeight(), 1080);
    EXPECT_EQ(measured.screenBits(), 16);
    EXPECT_EQ(measured.screenColours(), 65536);
}

} // namespace
} // namespace tomelet
