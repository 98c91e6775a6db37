#include "services/internet/InternetConnection.h"

#include "platform/FileIO.h"

#include <sstream>
#include <string>

namespace tomelet {
namespace {

constexpr unsigned RouteUp = 0x1;

// The columns of one line, split at blanks and tabs.
std::vector<std::string> columns(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> result;
    for (std::string word; words >> word;)
        result.push_back(word);
    return result;
}

unsigned flags(const std::string& hex) {
    try {
        return unsigned(std::stoul(hex, nullptr, 16));
    } catch (...) {
        return 0;
    }
}

} // namespace

bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    std::istringstream ipv4{std::string(ipv4Routes)};
    // Iface Destination Gateway Flags ...; the first line names the columns.
    for (std::string line; std::getline(ipv4, line);) {
        const auto fields = columns(line);
        if (fields.size() > 3 && fields[0] != "lo" && fields[1] == "00000000" &&
            (flags(fields[3]) & RouteUp) != 0)
            return true;
    }
    std::istringstream ipv6{std::string(ipv6Routes)};
    // Destination, prefix length, source, source prefix, next hop, metric, use, ref count,
    // flags, device.
    for (std::string line; std::getline(ipv6, line);) {
        const auto fields = columns(line);
        if (fields.size() > 9 && fields[9] != "lo" && fields[0] == std::string(32, '0') &&
            fields[1] == "00" && (flags(fields[8]) & RouteUp) != 0)
            return true;
    }
    return false;
}

bool internetConnected() {
    std::string ipv4;
    std::string ipv6;
    readFile("/proc/net/route", ipv4);
    readFile("/proc/net/ipv6_route", ipv6);
    return hasDefaultRoute(ipv4, ipv6);
}

} // namespace tomelet
