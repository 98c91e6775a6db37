/*
 * Records chosen variables into one text and restores them later. recordUserEnvironment writes one
 * line per name, and userEnvironment parses those lines from an environment entry and rebuilds the
 * environment from them.
 */
#include "platform/UserEnvironment.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace tomelet {
namespace {

std::string_view nameOf(std::string_view entry) {
    // Without "=", the whole entry is the name; "A=b=c" gives "A".
    return entry.substr(0, entry.find('='));
}

} // namespace

std::string recordUserEnvironment(const std::vector<std::string>& names) {
    std::string record;
    for (const std::string& name : names) {
        if (!record.empty()) record += '\n';
        record += name;
        if (const char* value = std::getenv(name.c_str())) record += "=" + std::string(value);
    }
    return record;
}

std::vector<std::string> userEnvironment(const std::vector<std::string>& environment) {
    std::optional<std::string_view> record;
    for (const std::string& entry : environment)
        if (nameOf(entry) == UserEnvironmentVariable)
            record = std::string_view(entry).substr(UserEnvironmentVariable.size() + 1);
    if (!record) return environment;

    // Each recorded name with its own entry, or none.
    std::map<std::string, std::optional<std::string>, std::less<>> recorded;
    std::size_t start = 0;
    // Uses <= so that a trailing empty line is read too; empty lines have no name and are skipped.
    while (start <= record->size()) {
        std::size_t end = record->find('\n', start);
        if (end == std::string_view::npos) end = record->size();
        const std::string_view line = record->substr(start, end - start);
        if (!nameOf(line).empty())
            recorded[std::string(nameOf(line))] = line.find('=') == std::string_view::npos
                                                      ? std::nullopt
                                                      : std::optional<std::string>(line);
        start = end + 1;
    }
    std::vector<std::string> restored;
    for (const std::string& entry : environment)
        if (nameOf(entry) != UserEnvironmentVariable && !recorded.contains(nameOf(entry)))
            restored.push_back(entry);
    for (const auto& [name, entry] : recorded)
        if (entry) restored.push_back(*entry);
    return restored;
}

} // namespace tomelet
