/*
 * Splits a script's URL into scheme, log-in, host, port and path for a libcurl request, and
 * rebuilds the request URL with the port always written out. A host or port that cannot be used
 * clears the host, which perform reports as a malformed URL.
 */
#include "services/internet/TransferUrl.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>

namespace tomelet {
namespace {

// A port written after the host ("host:8080"); false when the text after the colon is not
// a port number.
bool takePort(std::string& host, int& port) {
    // The last colon counts: "host:8080" gives port 8080, while in "[::1]" a "]" follows the
    // colon, so no port is taken.
    const std::size_t colon = host.rfind(':');
    // An IPv6 address in brackets holds colons of its own.
    if (colon == std::string::npos || host.find(']', colon) != std::string::npos) return true;
    const std::string digits = host.substr(colon + 1);
    host.erase(colon);
    // "host:" keeps the scheme's port.
    if (digits.empty()) return true;
    // More than five digits are refused before stoi, so it cannot overflow; 0 and 65536 fail the
    // range test.
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    port = std::stoi(digits);
    return port > 0 && port <= 65535;
}

bool usableHostCharacter(unsigned char c) {
    // Bytes from 0x80 up pass, so names written in other scripts are not refused here.
    return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_' || c == '[' || c == ']' ||
           c == ':' || c >= 0x80;
}

} // namespace

std::string TransferUrl::requestUrl() const {
    return std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port) + path;
}

TransferUrl splitTransferUrl(std::string_view url, int portOverride) {
    TransferUrl split;
    // The scheme is matched in any case, but the rest keeps the case the script wrote.
    const std::string lowered = lower(url);
    std::string rest(url);
    if (lowered.starts_with("http://")) {
        rest.erase(0, 7);
    } else if (lowered.starts_with("https://")) {
        rest.erase(0, 8);
        split.secure = true;
        split.port = 443;
    }
    const std::size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    split.path = slash == std::string::npos ? "/" : rest.substr(slash);
    // The last "@" before the path counts, so "user:p@ss@host" gives the login "user:p@ss"; the
    // first colon of the login splits it, so a password may hold colons.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
        const std::string login = authority.substr(0, at);
        authority.erase(0, at + 1);
        const std::size_t colon = login.find(':');
        split.userName = login.substr(0, colon);
        if (colon != std::string::npos) split.password = login.substr(colon + 1);
    }
    if (!takePort(authority, split.port) ||
        !std::all_of(authority.begin(), authority.end(), usableHostCharacter)) {
        authority.clear();
    }
    split.host = authority;
    // Applied after takePort, so it also beats a port written in the URL.
    if (portOverride >= 0) split.port = portOverride;
    // Characters a request line cannot carry are sent escaped, as a browser would.
    std::string path;
    for (const char c : split.path) {
        const auto byte = static_cast<unsigned char>(c);
        // A space becomes "%20"; every byte from 0x7F up is written as two hex digits the same
        // way.
        if (byte <= 0x20 || byte >= 0x7f) {
            static constexpr char Hex[] = "0123456789ABCDEF";
            path += '%';
            path += Hex[byte >> 4];
            path += Hex[byte & 15];
        } else {
            path += c;
        }
    }
    split.path = path;
    return split;
}

} // namespace tomelet
