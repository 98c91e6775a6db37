#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// Where a transfer goes, taken from the URL as a script writes it: the scheme decides the
// port (80 or 443) and whether the connection is secure; text without a scheme is sent as
// plain HTTP. A user name and password may stand before the host ("user:secret@host").
struct TransferUrl {
    bool secure = false;
    std::string host;
    int port = 80;
    // From the first "/" after the host on; "/" when the URL names only a host.
    std::string path;
    std::string userName;
    std::string password;

    // The URL as libcurl takes it: the scheme, host, port and path, without the log-in.
    std::string requestUrl() const;
};

// `portOverride` of 0 or more replaces the port the URL implies ([HTTPPort]); -1 keeps it.
// An empty host means the URL cannot be used.
TransferUrl splitTransferUrl(std::string_view url, int portOverride);

} // namespace tomelet
