/*
 * Supplies the system information available before any is bound. A single static instance answers
 * most queries with zero, empty or nothing. The user name, kernel version and program file come
 * from runningUserName, runningKernelVersion and runningProgramFile on each call.
 */
#include "platform/SystemInfo.h"

#include "platform/LinuxSystemInfo.h"

namespace tomelet {

namespace {

class UnboundSystemInfo final : public SystemInfo {
public:
    // Screen size and depth are zero, since no display has been measured here.
    int screenWidth() const override { return 0; }
    int screenHeight() const override { return 0; }
    std::int64_t screenColours() const override { return 0; }
    int screenBits() const override { return 0; }
    std::optional<std::string> userName() const override { return runningUserName(); }
    std::string languageName() const override { return {}; }
    std::optional<std::string> languageAbbreviation() const override { return std::nullopt; }
    int platformId() const override { return 0; }
    std::string systemVersion() const override { return runningKernelVersion(); }
    std::string systemVersionName() const override { return {}; }
    std::string systemBuild() const override { return {}; }
    std::optional<std::string> cdRomDrive() const override { return std::nullopt; }
    std::optional<std::string> networkDrive() const override { return std::nullopt; }
    std::optional<std::uint32_t> systemVolumeSerial() const override { return std::nullopt; }
    std::string systemFolder() const override { return {}; }
    std::string windowsFolder() const override { return {}; }
    std::optional<std::string> documentsFolder() const override { return std::nullopt; }
    std::optional<std::string> programFilesFolder() const override { return std::nullopt; }
    std::string programFile() const override { return runningProgramFile(); }
};

} // namespace

const SystemInfo& unboundSystemInfo() {
    // A function-local static, built on the first call and shared by every caller, so the returned
    // reference stays valid for the run.
    static const UnboundSystemInfo unbound;
    return unbound;
}

} // namespace tomelet
