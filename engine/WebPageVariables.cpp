/*
 * Matches a bare variable name, ignoring case, against a fixed list of names that runs from web
 * pages may not touch.
 */
#include "engine/WebPageVariables.h"

#include "platform/CodePage.h"

#include <array>

namespace tomelet {

bool isKeptFromWebPages(std::string_view name) {
    static constexpr std::array<std::string_view, 11> kept = {
        "MailServer",  "MailPort",     "MailUserID", "MailUserPassword",
        "HTTPAgent",   "HTTPReferrer", "HTTPUserID", "HTTPUserPassword",
        "HTTPTimeOut", "HTTPPort",     "Clipboard"};
    // Length is compared first as a quick reject; only whole names match, never prefixes.
    for (const std::string_view candidate : kept)
        if (name.size() == candidate.size() && equalsIgnoreCase(name, candidate)) return true;
    return false;
}

} // namespace tomelet
