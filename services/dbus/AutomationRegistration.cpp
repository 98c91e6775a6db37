/*
 * Reads the automation switch from the start parameters and keeps the session bus service file
 * that starts the program. The folder comes from XDG_DATA_HOME or HOME. Registering writes the
 * text to a temporary file named with the process id, then renames it over the target.
 * Unregistering removes the target. Both return an error text, which is empty on success.
 */
#include "services/dbus/AutomationRegistration.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// The bus reads Exec= as a shell would: each word quoted, a quote inside as '\''.
std::string shellQuoted(std::string_view word) {
    // "it's" becomes 'it'\''s': the quote closes, an escaped quote follows, and the quote opens
    // again.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// `error` is an errno value, saved by the caller before later calls could change it.
std::string systemError(const std::string& what, const fs::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

} // namespace

AutomationSwitch automationSwitch(const std::vector<std::string>& parameters) {
    static constexpr std::pair<const char*, AutomationSwitch> switches[] = {
        {"REGSERVER", AutomationSwitch::Register},
        {"UNREGSERVER", AutomationSwitch::Unregister},
        {"AUTOMATION", AutomationSwitch::Automation},
        {"EMBEDDING", AutomationSwitch::Embedding},
    };
    for (const std::string& parameter : parameters) {
        // Parameters not opening with "/" or "-" are skipped, and the first one that names a
        // switch wins: {"/regserver", "-embedding"} gives Register.
        if (parameter.empty() || (parameter.front() != '/' && parameter.front() != '-')) continue;
        const std::string_view word = std::string_view(parameter).substr(1);
        for (const auto& [name, kind] : switches)
            if (equalsIgnoreCase(word, name)) return kind;
    }
    return AutomationSwitch::None;
}

fs::path serviceFileFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
    if (dataHome && *dataHome == '/') return fs::path(dataHome) / "dbus-1" / "services";
    const char* home = std::getenv("HOME");
    // With HOME unset the folder becomes the relative ".local/share/dbus-1/services", taken from
    // the working folder.
    return fs::path(home ? home : "") / ".local" / "share" / "dbus-1" / "services";
}

fs::path serviceFilePath(std::string_view busName) {
    return serviceFileFolder() / (std::string(busName) + ".service");
}

std::string serviceFileText(std::string_view busName, const std::vector<std::string>& command) {
    std::string exec;
    for (const std::string& word : command) {
        if (!exec.empty()) exec += ' ';
        exec += shellQuoted(word);
    }
    // Name "org.tomelet.Runtime.mybook" with command {"/opt/my book", "/AUTOMATION"} gives
    // Exec='/opt/my book' '/AUTOMATION'.
    return "[D-BUS Service]\nName=" + std::string(busName) + "\nExec=" + exec + "\n";
}

std::string registerAutomationServer(std::string_view busName,
                                     const std::vector<std::string>& command) {
    const fs::path file = serviceFilePath(busName);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
    // The process id keeps two processes that register at once from sharing one temporary file.
    const fs::path partial = file.string() + "." + std::to_string(getpid()) + ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << serviceFileText(busName, command);
        out.flush();
        // Flushing first makes a failed write show in the stream state. errno is saved before
        // remove can change it.
        if (!out) {
            const int cause = errno;
            fs::remove(partial, error);
            return systemError("cannot write", partial, cause);
        }
    }
    // The rename puts the whole new file in place of the old one, so the bus never reads a
    // half-written registration.
    fs::rename(partial, file, error);
    if (error) {
        const std::string failure = "cannot write " + file.string() + ": " + error.message();
        // The message is built first, because remove reuses `error`.
        fs::remove(partial, error);
        return failure;
    }
    return {};
}

std::string unregisterAutomationServer(std::string_view busName) {
    const fs::path file = serviceFilePath(busName);
    std::error_code error;
    // Removing a file that is not there reports no error, so unregistering twice succeeds.
    fs::remove(file, error);
    if (error) return "cannot remove " + file.string() + ": " + error.message();
    return {};
}

} // namespace tomelet
