#include "shell/RunMode.h"

#include "platform/CodePage.h"

namespace tomelet {

RunMode runModeFor(const std::filesystem::path& programPath,
                   const std::vector<std::string>& parameters) {
    if (!equalsIgnoreCase(programPath.extension().string(), ".scr")) return RunMode::normal;
    if (parameters.empty() || parameters.front().size() < 2) return RunMode::configure;
    switch (upper(parameters.front()[1])) {
    case 'C':
        return RunMode::configureOwned;
    case 'P':
        return RunMode::preview;
    case 'A':
        return RunMode::changePassword;
    default:
        return RunMode::screenSaver;
    }
}

} // namespace tomelet
