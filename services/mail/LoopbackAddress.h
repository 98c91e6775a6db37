#pragma once

#include <string>
#include <string_view>

struct sockaddr;

namespace tomelet {

// Whether an address is this machine's loopback: 127.0.0.0/8 (also written as an IPv4-mapped
// IPv6 address) or ::1. Nothing else counts, not even 0.0.0.0 or the machine's own addresses:
// the one place where a mail password may go without encryption is a server nobody else can
// listen in on.
bool isLoopbackAddress(const sockaddr& address);
// The text form ("127.0.0.1", "::1"); false for names and for text that is no address.
bool isLoopbackAddress(std::string_view numericAddress);

// True when `host` (a name or an address) resolves to at least one address and all of them
// are loopback ones.
bool resolvesOnlyToLoopback(const std::string& host);

} // namespace tomelet
