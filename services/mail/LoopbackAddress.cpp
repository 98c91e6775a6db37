/*
 * Decides whether a socket address, its text form or every address a host name resolves to is the
 * machine's loopback, treating IPv4-mapped IPv6 addresses as their IPv4 form.
 */
#include "services/mail/LoopbackAddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>

namespace tomelet {
namespace {

bool loopbackIpv4(const in_addr& address) {
    // ntohl puts the first byte on top, so 127.x.y.z gives 127 after the shift.
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool loopbackIpv6(const in6_addr& address) {
    if (IN6_IS_ADDR_LOOPBACK(&address)) return true;
    if (!IN6_IS_ADDR_V4MAPPED(&address)) return false;
    in_addr mapped{};
    std::memcpy(&mapped, &address.s6_addr[12], sizeof mapped);
    return loopbackIpv4(mapped);
}

} // namespace

bool isLoopbackAddress(const sockaddr& address) {
    if (address.sa_family == AF_INET)
        return loopbackIpv4(reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    if (address.sa_family == AF_INET6)
        return loopbackIpv6(reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
    return false;
}

bool isLoopbackAddress(std::string_view numericAddress) {
    const std::string text(numericAddress);
    in_addr ipv4{};
    // Tried as IPv4 first, then as IPv6; a host name parses as neither and gives false.
    if (::inet_pton(AF_INET, text.c_str(), &ipv4) == 1) return loopbackIpv4(ipv4);
    in6_addr ipv6{};
    if (::inet_pton(AF_INET6, text.c_str(), &ipv6) == 1) return loopbackIpv6(ipv6);
    return false;
}

bool resolvesOnlyToLoopback(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // An empty host or a failed look-up gives false.
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    bool loopback = found != nullptr;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
        loopback = loopback && entry->ai_addr != nullptr && isLoopbackAddress(*entry->ai_addr);
    ::freeaddrinfo(found);
    return loopback;
}

} // namespace tomelet
