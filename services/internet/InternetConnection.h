#pragma once

#include <string_view>

namespace tomelet {

// Whether a routing table in the form of /proc/net/route (IPv4) or /proc/net/ipv6_route
// holds a default route that is up: the closest Linux has to "connected to the Internet".
bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

// The system's own tables asked now. Linux dials no connections of its own, so connecting
// and hanging up come down to this question.
bool internetConnected();

} // namespace tomelet
