/*
 * Checks two pure functions against case tables: splitTransferUrl turns a URL and a port override
 * into a request URL, user name and password, and hasDefaultRoute decides connectivity from the
 * IPv4 and IPv6 routing-table texts. Each row's input is streamed into the failure message.
 */
#include "services/internet/TransferUrl.h"

#include "services/internet/InternetConnection.h"

#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

TEST(TransferUrlTest, SplitsSchemeLogInHostPortAndPath) {
    struct Case {
        std::string url;
        int portOverride;
        std::string request;
        std::string userName;
        std::string password;
    };
    // An override of -1 keeps the URL's port or the scheme's default of 80 or 443; any other value
    // replaces it, so 0 wins over an explicit :1. The scheme is lowercased while the host keeps
    // its case. The log-in splits at the first colon, so the password keeps later ones. A space
    // and byte 0xE9 in the path become %20 and %E9.
    const std::vector<Case> cases = {
        {"http://example.test/a/b?c=d", -1, "http://example.test:80/a/b?c=d", "", ""},
        {"HTTPS://Example.test/", -1, "https://Example.test:443/", "", ""},
        {"https://example.test:8443/x", -1, "https://example.test:8443/x", "", ""},
        {"http://example.test/x", 8080, "http://example.test:8080/x", "", ""},
        {"https://example.test:1/x", 0, "https://example.test:0/x", "", ""},
        // Without a scheme: plain HTTP; without a path: the root.
        {"example.test/page.html", -1, "http://example.test:80/page.html", "", ""},
        {"example.test", -1, "http://example.test:80/", "", ""},
        {"http://anna:pass:word@example.test/", -1, "http://example.test:80/", "anna", "pass:word"},
        {"http://anna@example.test/", -1, "http://example.test:80/", "anna", ""},
        {"http://example.test/a b\xe9", -1, "http://example.test:80/a%20b%E9", "", ""},
        {"http://[::1]:8080/x", -1, "http://[::1]:8080/x", "", ""},
    };
    for (const Case& c : cases) {
        const TransferUrl split = splitTransferUrl(c.url, c.portOverride);
        EXPECT_EQ(split.requestUrl(), c.request) << c.url;
        EXPECT_EQ(split.userName, c.userName) << c.url;
        EXPECT_EQ(split.password, c.password) << c.url;
    }
}

TEST(TransferUrlTest, UnusableHostsComeOutEmpty) {
    // Each of these must give an empty host: no host, a port out of range or with a non-digit, a
    // space, or a CR LF that could add a request header.
    for (const std::string url : {"http:///x", "http://host:99999/", "http://host:8x/",
                                  "http://a b/", "", "http://", "http://h\r\nX-Injected: 1/"})
        EXPECT_EQ(splitTransferUrl(url, -1).host, "") << url;
}

TEST(InternetConnectionTest, ADefaultRouteThatIsUpMeansConnected) {
    const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
    const std::string ipv6Loopback =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    const std::string ipv6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n";
    struct Case {
        std::string ipv4;
        std::string ipv6;
        bool connected;
    };
    // The first two rows differ only in their flags, and only the first counts. The third has a
    // nonzero destination, so it is no default route. For IPv6, the lo row alone does not count,
    // but adding the eth0 row does. Empty or unparsable text means not connected.
    const std::vector<Case> cases = {
        {header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n", "", true},
        {header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\n", "", false},
        {header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n", "", false},
        {header, ipv6Loopback, false},
        {header, ipv6Loopback + ipv6Default, true},
        {"", "", false},
        {"garbage\nmore garbage 00000000 zz\n", "x y\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasDefaultRoute(c.ipv4, c.ipv6), c.connected) << c.ipv4 << c.ipv6;
}

} // namespace
} // namespace tomelet::testing
