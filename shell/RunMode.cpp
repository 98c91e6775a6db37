/*
 * Decides from the program's file name and first parameter how the process runs, and reads the
 * window number that the preview and password modes get as their second parameter. Both functions
 * depend only on their arguments and may be called in any order.
 */
#include "shell/RunMode.h"

#include "platform/CodePage.h"

#include <charconv>

namespace tomelet {

RunMode runModeFor(const std::filesystem::path& programPath,
                   const std::vector<std::string>& parameters) {
    if (!equalsIgnoreCase(programPath.extension().string(), ".scr")) return RunMode::Normal;
    if (parameters.empty() || parameters.front().size() < 2) return RunMode::Configure;
    // Only the second character of the first parameter counts. "/p", "-P" and "/P:123" all give
    // Preview, and "/s" or any unknown letter gives ScreenSaver.
    switch (upper(parameters.front()[1])) {
    case 'C':
        return RunMode::ConfigureOwned;
    case 'P':
        return RunMode::Preview;
    case 'A':
        return RunMode::ChangePassword;
    default:
        return RunMode::ScreenSaver;
    }
}

std::uint64_t saverParentWindow(RunMode mode, const std::vector<std::string>& parameters) {
    if ((mode != RunMode::Preview && mode != RunMode::ChangePassword) || parameters.size() < 2)
        return 0;
    const std::string& text = parameters[1];
    std::uint64_t window = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), window);
    // The whole text must be decimal digits. "123abc" gives 0, and so does a number past 64 bits,
    // because from_chars then reports result_out_of_range.
    return error == std::errc() && end == text.data() + text.size() ? window : 0;
}

} // namespace tomelet
