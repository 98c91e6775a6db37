/*
 * Checks how the server text and the port setting become an SMTP address with host, port and
 * implicit TLS, and which address texts and names count as loopback.
 */
#include "services/mail/MailServerAddress.h"

#include "services/mail/LoopbackAddress.h"

#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

TEST(MailServerAddressTest, TheServerTextGivesHostPortAndEncryption) {
    struct Case {
        std::string server;
        int portSetting;
        std::string url;
    };
    // A port setting of 0 keeps the text's port or the scheme's default, 25 for smtp and 465 for
    // smtps; a nonzero setting wins over both. The scheme matches in either case, even without
    // slashes. A bare IPv6 address is bracketed in the URL but kept unbracketed in host.
    const std::vector<Case> cases = {
        {"mail.example.test", 0, "smtp://mail.example.test:25/me.test"},
        {"mail.example.test", 2525, "smtp://mail.example.test:2525/me.test"},
        {"mail.example.test:587", 0, "smtp://mail.example.test:587/me.test"},
        {"mail.example.test:587", 2525, "smtp://mail.example.test:2525/me.test"},
        {"smtps://mail.example.test", 0, "smtps://mail.example.test:465/me.test"},
        {"SMTPS:mail.example.test:4650/", 0, "smtps://mail.example.test:4650/me.test"},
        {"smtp://mail.example.test/", 0, "smtp://mail.example.test:25/me.test"},
        {"::1", 0, "smtp://[::1]:25/me.test"},
        {"[::1]:2525", 0, "smtp://[::1]:2525/me.test"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mailServerAddress(c.server, c.portSetting).url("me.test"), c.url) << c.server;
    EXPECT_TRUE(mailServerAddress("smtps://x.test", 0).implicitTls);
    EXPECT_FALSE(mailServerAddress("smtp://x.test", 0).implicitTls);
    EXPECT_EQ(mailServerAddress("[::1]:2525", 0).host, "::1");
}

TEST(MailServerAddressTest, OnlyTheLoopbackCountsAsLoopback) {
    struct Case {
        std::string address;
        bool loopback;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", true},
        {"127.1.2.3", true},
        {"127.255.255.254", true},
        {"::1", true},
        {"::ffff:127.0.0.1", true},
        {"0:0:0:0:0:0:0:1", true},
        {"128.0.0.1", false},
        {"126.255.255.255", false},
        {"0.0.0.0", false},
        {"10.0.0.1", false},
        {"192.0.2.2", false},
        {"::", false},
        {"::2", false},
        {"fe80::1", false},
        {"::ffff:10.0.0.1", false},
        {"::127.0.0.1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLoopbackAddress(c.address), c.loopback) << c.address;
        EXPECT_EQ(resolvesOnlyToLoopback(c.address), c.loopback) << c.address;
    }
    // A name is no address; it counts by what it resolves to (here through /etc/hosts).
    EXPECT_FALSE(isLoopbackAddress("localhost"));
    EXPECT_TRUE(resolvesOnlyToLoopback("localhost"));
}

} // namespace
} // namespace tomelet::testing
