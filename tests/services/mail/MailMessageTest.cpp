/*
 * Checks the text builders behind outgoing mail: the Base64 and quoted-printable encoders, the
 * Message-ID form, the split of recipient and sender text into an envelope, and the check that
 * refuses mailboxes able to carry SMTP commands. Each mailbox row goes through usableMailbox and
 * through both the recipient and sender sides of mailEnvelope, so all three must agree.
 */
#include "services/mail/MailMessage.h"

#include "services/mail/MailEnvelope.h"

#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

TEST(MailMessageTest, EncodesBase64AndQuotedPrintableInShortLines) {
    EXPECT_EQ(base64Lines(""), "");
    EXPECT_EQ(base64Lines("M"), "TQ==\r\n");
    EXPECT_EQ(base64Lines("Ma"), "TWE=\r\n");
    EXPECT_EQ(base64Lines("Man"), "TWFu\r\n");
    // 57 bytes are 19 three-byte groups, which make exactly one 76-character line. With 58 zero
    // bytes, the 58th byte spills into a second line, padded to AA==.
    EXPECT_EQ(base64Lines(std::string(57, '\xff')), std::string(76, '/') + "\r\n");
    EXPECT_EQ(base64Lines(std::string(58, '\0')), std::string(76, 'A') + "\r\nAA==\r\n");

    // 0xE9 and '=' become =E9 and =3D, and dots are escaped as =2E. A bare LF becomes CRLF, and a
    // space before a line end becomes =20.
    EXPECT_EQ(quotedPrintable("caf\xe9 = 1.5\nend \r\n."), "caf=E9 =3D 1=2E5\r\nend=20\r\n=2E");
    const std::string wrapped = quotedPrintable(std::string(200, 'a'));
    // Walks each CRLF-separated line of 200 encoded letters, the last one included, and checks
    // that none exceeds 76 characters.
    for (std::size_t start = 0; start < wrapped.size();) {
        const std::size_t end = wrapped.find("\r\n", start);
        EXPECT_LE((end == std::string::npos ? wrapped.size() : end) - start, 76U);
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

TEST(MailMessageTest, MessageIdentifierHasTheFixedForm) {
    // The form is <TL, then the first argument, then $, then the second number as eight uppercase
    // hex digits, then .$, then the third the same way, then @ and the domain.
    EXPECT_EQ(mailMessageId("20261213", 0x7f000001, 0xdeadbeef, "sender.test"),
              "<TL20261213$7F000001.$DEADBEEF@sender.test>");
}

TEST(MailEnvelopeTest, SplitsSenderAndRecipients) {
    struct Case {
        std::string to;
        std::string from;
        std::string senderAddress;
        std::string senderName;
        std::string localHost;
        std::vector<std::string> shownTo;
        std::vector<std::string> cc;
        std::vector<std::string> addresses;
    };
    // Recipients split at | and at commas. A CC: or bcc: prefix in either case moves an entry, and
    // empty entries are dropped. Blind copies are sent to but appear in neither to nor cc. A
    // quoted display name loses its quotes. With no sender, the greeting host is the server name
    // minus its first label, and the user name becomes the display name.
    const std::vector<Case> cases = {
        {"a@x.test",
         "eve@sender.test",
         "eve@sender.test",
         "",
         "sender.test",
         {"a@x.test"},
         {},
         {"a@x.test"}},
        {"a@x.test|B <b@y.test>, c@z.test",
         "\"Eve S\" <eve@sender.test>",
         "eve@sender.test",
         "Eve S",
         "sender.test",
         {"a@x.test", "B <b@y.test>", "c@z.test"},
         {},
         {"a@x.test", "b@y.test", "c@z.test"}},
        {"a@x.test|CC: c@z.test|bcc:d@w.test||",
         "postmaster.local",
         "postmaster.local",
         "",
         "local",
         {"a@x.test"},
         {"c@z.test"},
         {"a@x.test", "c@z.test", "d@w.test"}},
        // Without a sender: the user's name, and the server's domain to greet with.
        {"a@x.test", "", "", "User", "example.test", {"a@x.test"}, {}, {"a@x.test"}},
    };
    for (const Case& c : cases) {
        const MailEnvelope envelope = mailEnvelope(c.to, c.from, "User", "smtp.example.test");
        EXPECT_EQ(envelope.senderAddress, c.senderAddress) << c.to << " " << c.from;
        EXPECT_EQ(envelope.senderName, c.senderName) << c.from;
        EXPECT_EQ(envelope.localHostName, c.localHost) << c.from;
        EXPECT_EQ(envelope.to, c.shownTo) << c.to;
        EXPECT_EQ(envelope.cc, c.cc) << c.to;
        EXPECT_EQ(envelope.recipientAddresses, c.addresses) << c.to;
    }
}

TEST(MailMessageTest, EnvelopesRefuseAddressesThatCouldCarryCommands) {
    struct Case {
        std::string mailbox;
        bool usable;
    };
    // The length 16 makes the string keep the NUL and the four bytes after it. Refused: any CR, LF
    // or NUL, and angle brackets that are unbalanced, nested, doubled, reversed or followed by
    // text. An empty mailbox passes.
    const std::vector<Case> cases = {
        {"anna@a.test", true},
        {"Anna <anna@a.test>", true},
        {"\"Anna B\" <anna@a.test>  ", true},
        {"", true},
        {"anna@a.test\r\nRCPT TO:<evil@x.test>", false},
        {"anna@a.test\nDATA", false},
        {"anna@a.test\rDATA", false},
        {std::string("anna@a.test\0evil", 16), false},
        {"anna@a.test>", false},
        {"<anna@a.test", false},
        {"Anna <anna@<a.test>", false},
        {"Anna <anna@a.test>>", false},
        {"<anna@a.test> <evil@x.test>", false},
        {"Anna <anna@a.test> evil", false},
        {"Anna >anna@a.test<", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usableMailbox(c.mailbox), c.usable) << c.mailbox;
        EXPECT_EQ(mailEnvelope("bob@b.test|" + c.mailbox, "", "User", "x.test").refusal.empty(),
                  c.usable)
            << c.mailbox;
        EXPECT_EQ(mailEnvelope("bob@b.test", c.mailbox, "User", "x.test").refusal.empty(), c.usable)
            << c.mailbox;
    }
    // What the client greets with is a host name or "localhost".
    EXPECT_EQ(mailEnvelope("a@x.test", "eve@bad host", "", "").localHostName, "localhost");
    // A domain holding a space or a byte above 127 falls back to localhost, while a domain with a
    // hyphen is kept as it is.
    EXPECT_EQ(mailEnvelope("a@x.test", "eve@b\xfcro.test", "", "").localHostName, "localhost");
    EXPECT_EQ(mailEnvelope("a@x.test", "eve@sender-1.test", "", "").localHostName, "sender-1.test");
}

} // namespace
} // namespace tomelet::testing
