#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tomelet {

// The machine, the user and the running program, in the forms a publication made for Windows
// expects. Texts are code-page bytes; folders end with the separator. Screen values are
// measured at start.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual std::int64_t screenColours() const = 0;
    virtual int screenBits() const = 0;
    // Nothing when the system cannot tell.
    virtual std::optional<std::string> userName() const = 0;
    virtual std::string languageName() const = 0;
    // Nothing when the locale has no abbreviation.
    virtual std::optional<std::string> languageAbbreviation() const = 0;
    virtual int platformId() const = 0;
    // Major and minor, "6.1".
    virtual std::string systemVersion() const = 0;
    virtual std::string systemVersionName() const = 0;
    virtual std::string systemBuild() const = 0;
    // "X:\" forms; nothing when there is none.
    virtual std::optional<std::string> cdRomDrive() const = 0;
    virtual std::optional<std::string> networkDrive() const = 0;
    virtual std::optional<std::uint32_t> systemVolumeSerial() const = 0;
    virtual std::string systemFolder() const = 0;
    virtual std::string windowsFolder() const = 0;
    // Nothing when the system cannot tell.
    virtual std::optional<std::string> documentsFolder() const = 0;
    virtual std::optional<std::string> programFilesFolder() const = 0;
    // The file of the running program; empty when the system cannot tell.
    virtual std::string programFile() const = 0;
};

// What is known before a system information is bound: the user, the kernel's version and the
// running program, which any process can tell; 0, empty or nothing for the rest.
const SystemInfo& unboundSystemInfo();

} // namespace tomelet
