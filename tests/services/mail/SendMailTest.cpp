/*
 * Sends mail through the scripted SendMail command to a python SMTP sink on the loopback, then
 * inspects what the sink recorded: the client's lines, the received text and attachments, and
 * headers produced by the script's decode mode. Each test starts with one sink, and the [MailPort]
 * variable and the mail server setting point at it. startSink swaps in a sink with other options,
 * such as log-in mechanisms, TLS or slow reading. Server questions are answered from answer and
 * recorded, and cancels are driven by callbacks posted to the pump.
 */
#include "BuildFolders.h"
#include "messages/Messages.h"
#include "services/mail/MailCommands.h"
#include "services/mail/MailServerSetting.h"
#include "tests/services/internet/LoopbackServer.h"
#include "tests/services/internet/TransferFixture.h"
#include "tests/support/ShellCommand.h"

#include <cerrno>
#include <chrono>
#include <regex>

namespace tomelet::testing {
namespace {

// One call of the server-question callback, with the three texts it was given.
struct ServerQuestion {
    std::string title;
    std::string prompt;
    std::string initial;
};

class SendMailTest : public TransferFixture {
protected:
    SendMailTest() {
        setting.setMailServer("127.0.0.1");
        // sink is already running here, since members are built before the constructor body, so
        // its port can be stored.
        variables.SetVariable("[MailPort]", std::to_string(sink->port()));
        bindMail({});
    }

    // Binds SendMail again, trusting `certificateFile` instead of the system's certificates.
    void bindMail(const std::string& certificateFile) {
        // The tests below find the first text as the progress caption, the second as both the
        // question title and the progress message, and the third as the question prompt.
        bindMailCommands(
            registry, {interpreter, busy, setting, [] { return std::string("Demo Title"); },
                       [] { return std::string("Sending Mail..."); },
                       [] { return std::string("Server?"); }, [] { return std::string("Cancel"); },
                       [this](const std::string& title, const std::string& prompt,
                              const std::string& initial) {
                           // Returns the preset answer. An empty optional acts as a cancelled
                           // question, which leaves no server.
                           questions.push_back({title, prompt, initial});
                           return answer;
                       },
                       progressWindow(), wake(), certificateFile});
    }

    void startSink(std::vector<std::string> options) {
        // Stopping the old sink first, which kills and reaps it, keeps it from writing into the
        // record folder after the folder is wiped.
        sink.reset();
        std::filesystem::remove_all(record.path());
        std::filesystem::create_directories(record.path());
        options.insert(options.begin(), {"smtp", "--record", record.path().string()});
        sink = std::make_unique<LoopbackServer>(options);
        // Each sink listens on a new port, so SendMail must be told again.
        variables.SetVariable("[MailPort]", std::to_string(sink->port()));
    }

    // By default the progress window stays hidden; an empty options text makes SendMail open it
    // through progressWindow.
    void sendMail(const std::string& to, const std::string& from, const std::string& subject,
                  const std::string& body, const std::string& attachments,
                  const std::string& options = "HideProgress") {
        // Through variables: a script line holds neither quotes nor line breaks.
        variables.SetVariable("[to]", to);
        variables.SetVariable("[from]", from);
        variables.SetVariable("[subject]", subject);
        variables.SetVariable("[body]", body);
        variables.SetVariable("[files]", attachments);
        variables.SetVariable("[options]", options);
        run("SendMail \"[to]\" \"[from]\" \"[subject]\" \"[body]\" \"[files]\" \"[options]\"");
    }

    // The dialogue the sink recorded, one client line a line.
    std::string dialogue() const { return readFile(record / "dialogue.txt"); }
    // Decodes the received message with Python's own mail parser.
    std::string decodedHeaders() const {
        // The decode mode reads the record folder and writes headers.txt into it. Standard error
        // is merged so that a failure shows the script's output.
        const ShellCommandOutcome decoded =
            runShellCommand("/usr/bin/python3 '" TOMELET_SOURCE_DIR
                            "/tests/services/internet/loopback_servers.py' decode --record '" +
                            record.path().string() + "' 2>&1");
        EXPECT_EQ(decoded.exitCode, 0) << decoded.output;
        return readFile(record / "headers.txt");
    }
    // Line ends may come back as CRLF where the body had LF, or the reverse, so comparisons drop
    // every CR on both sides.
    static std::string withoutCarriageReturns(std::string text) {
        std::erase(text, '\r');
        return text;
    }

    MailServerSetting setting;
    std::optional<std::string> answer;
    std::vector<ServerQuestion> questions;
    TemporaryFolder record;
    // Declared after record, whose path it needs, because members are built in declaration order.
    // startSink and some tests replace or reset it.
    std::unique_ptr<LoopbackServer> sink = std::make_unique<LoopbackServer>(
        std::vector<std::string>{"smtp", "--record", record.path().string()});
};

// Bytes that test the encodings: every byte value, line ends, and dots at line starts.
std::string binaryAttachment() {
    // Each of the 400 rounds adds all 256 byte values and nine bytes of line ends and dots, 265
    // bytes per round, 106000 in all.
    std::string bytes;
    for (int round = 0; round < 400; ++round) {
        for (int value = 0; value < 256; ++value)
            bytes += char(value);
        bytes += "\r\n.\r\n..\n.";
    }
    return bytes;
}

TEST_F(SendMailTest, TheMailArrivesWithItsHeadersBodyAndAttachmentsIntact) {
    const std::string binary = binaryAttachment();
    writeFile(folder / "data.bin", binary);
    writeFile(folder / "notes.txt", "plain notes\n");
    const std::string body = "Dear Anna,\r\n.\r\nA line with a trailing blank \r\n"
                             "=equals= and \xe9t\xe9 |bar\r\n" +
                             std::string(200, 'x');
    // The bcc recipient must be sent to but left out of the headers, and the CRLF in the subject
    // must not start a Bcc header of its own.
    sendMail("anna@a.test|Bob <bob@b.test>|cc:carl@c.test|bcc:dora@d.test",
             "Eve Sender <eve@sender.test>",
             "Gr\xfc\xdf"
             "e, \"quoted\"\r\nBcc: injected@x.test",
             body, (folder / "data.bin").string() + "|" + (folder / "notes.txt").string());
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(value("MailProgress"), "");
    EXPECT_FALSE(busy.any());

    const std::string said = dialogue();
    for (const std::string line :
         {"EHLO sender.test\n", "MAIL FROM:<eve@sender.test>", "RCPT TO:<anna@a.test>\n",
          "RCPT TO:<bob@b.test>\n", "RCPT TO:<carl@c.test>\n", "RCPT TO:<dora@d.test>\n", "DATA\n",
          "QUIT\n"})
        EXPECT_NE(said.find(line), std::string::npos) << line << " in\n" << said;

    const std::string headers = decodedHeaders();
    // The decoded subject shows the CRLF as two spaces, with its 8-bit bytes re-encoded by the
    // parser. The Text-Type line names the Latin-1 charset.
    for (const std::string line : {"From: Eve Sender <eve@sender.test>\n",
                                   "To: anna@a.test, Bob <bob@b.test>\n", "Cc: carl@c.test\n",
                                   "Subject: Gr\xc3\xbc\xc3\x9f"
                                   "e, \"quoted\"  Bcc: injected@x.test\n",
                                   "MIME-Version: 1.0\n", "Text-Type: text/plain; iso-8859-1\n"})
        EXPECT_NE(headers.find(line), std::string::npos) << line << " in\n" << headers;
    // That recipient was only a blind copy, so its address must appear in no header.
    EXPECT_EQ(headers.find("dora"), std::string::npos) << headers;
    EXPECT_TRUE(std::regex_search(headers, std::regex("Message-ID: <TL[0-9]{8}\\$[0-9A-F]{8}\\.\\$"
                                                      "[0-9A-F]{8}@sender\\.test>\n")))
        << headers;
    // The body must arrive intact up to line ends, and both attachments byte for byte, the binary
    // one with its lone LFs, CRs and leading dots.
    EXPECT_EQ(withoutCarriageReturns(readFile(record / "text")), withoutCarriageReturns(body));
    EXPECT_TRUE(readFile(record / "attachments" / "data.bin") == binary);
    EXPECT_EQ(readFile(record / "attachments" / "notes.txt"), "plain notes\n");
}

TEST_F(SendMailTest, AnHtmlBodyGoesAsHtmlWithItsBarsAsLineBreaks) {
    // With no sender, the display name comes from [UserName] and the address stays empty, both in
    // the From header and in MAIL FROM. A body that begins with an HTML tag in any case goes as
    // text/html, with each | turned into a line break.
    variables.SetVariable("[UserName]", "Local User");
    sendMail("anna@a.test", "", "Hi", "<Html><body>One|Two</body></HTML>", "");
    EXPECT_EQ(lastError(), "");
    const std::string headers = decodedHeaders();
    EXPECT_NE(headers.find("Text-Type: text/html; iso-8859-1"), std::string::npos) << headers;
    EXPECT_NE(headers.find("From: Local User <>"), std::string::npos) << headers;
    EXPECT_EQ(withoutCarriageReturns(readFile(record / "text")),
              "<Html><body>One\nTwo</body></HTML>\n");
    EXPECT_NE(dialogue().find("MAIL FROM:<>"), std::string::npos) << dialogue();
}

TEST_F(SendMailTest, LogsInWithLoginAndWithAnotherMechanismOnlyWithoutIt) {
    variables.SetVariable("[MailUserID]", "anna");
    variables.SetVariable("[MailUserPassword]", "secret");
    struct Case {
        std::string offered;
        std::string password;
        std::string error;
        std::string logIn;
    };
    // LOGIN is chosen when offered, and PLAIN only when it is not. The sink records the
    // credentials tried even when its own password differs, and SendMail then reports
    // AccessDenied.
    const std::vector<Case> cases = {
        {"PLAIN LOGIN CRAM-MD5", "secret", "", "LOGGED IN AS anna WITH secret USING LOGIN"},
        {"PLAIN", "secret", "", "LOGGED IN AS anna WITH secret USING PLAIN"},
        {"LOGIN", "other", GetMessageText(MessageId::AccessDenied),
         "LOGGED IN AS anna WITH secret USING LOGIN"},
    };
    for (const Case& c : cases) {
        // A fresh sink for each row also gives each row a fresh dialogue record.
        startSink({"--auth", c.offered, "--password", c.password});
        sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
        EXPECT_EQ(lastError(), c.error) << c.offered;
        EXPECT_NE(dialogue().find(c.logIn), std::string::npos) << dialogue();
    }
    // Without a password there is no log-in.
    variables.SetVariable("[MailUserPassword]", "");
    startSink({"--auth", "LOGIN"});
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(dialogue().find("LOGGED IN"), std::string::npos) << dialogue();
}

TEST_F(SendMailTest, TheServerIsAskedForOnceUnlessThePublicationChoseIt) {
    MailServerSetting fresh;
    // A default-built setting has no chosen server, so SendMail must ask. The answer is kept, and
    // the second send asks nothing.
    setting = fresh;
    answer = "127.0.0.1";
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_EQ(lastError(), "");
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_EQ(lastError(), "");
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0].title, "Sending Mail...");
    EXPECT_EQ(questions[0].prompt, "Server?");
    EXPECT_EQ(questions[0].initial, "");

    // Detection finds nothing on Linux: the user is asked, and cancelling leaves no server.
    setting.setMailServer("detect");
    answer.reset();
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::NoMailServer));
    EXPECT_EQ(questions.size(), 2U);
}

TEST_F(SendMailTest, AServerThatCannotBeReachedIsForgotten) {
    const std::string port = value("MailPort");
    // With the sink stopped, its port is closed and the connection fails.
    sink.reset();
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    // The unreachable server is cleared and marked unchosen, yet no question is asked during this
    // send.
    EXPECT_EQ(lastError(), GetMessageText(MessageId::CannotConnectToMailHost) + " 127.0.0.1");
    EXPECT_EQ(setting.mailServer(), "");
    EXPECT_FALSE(setting.chosen());
    EXPECT_TRUE(questions.empty());
}

TEST_F(SendMailTest, ServerRefusalsAndMissingAttachmentsAreReported) {
    // --fail-rcpt makes the sink refuse recipients, and the error carries the server's 550 reply.
    startSink({"--fail-rcpt"});
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_NE(lastError().find("550"), std::string::npos) << lastError();
    startSink({});
    // The missing attachment stops the send before any line reaches the sink, so the fresh record
    // stays empty.
    sendMail("anna@a.test", "eve@sender.test", "s", "b", (folder / "missing.bin").string());
    EXPECT_EQ(lastError(), fileErrorMessage(ENOENT) + " " + (folder / "missing.bin").string());
    EXPECT_EQ(dialogue(), "") << "nothing was sent";
}

TEST_F(SendMailTest, CancellingStopsTheSendingWithItsMessage) {
    startSink({"--slow-data"});
    // 8 << 20 is 8388608 bytes. With --slow-data, that is enough to keep the send running when the
    // cancel comes 300 ms later.
    writeFile(folder / "big.bin", std::string(8 << 20, 'z'));
    const std::string attachment = (folder / "big.bin").string();
    // This callback can only run if the pump delivers posted messages while SendMail is busy.
    // Setting [MailProgress] to Cancel stops the send, and SendMail clears the variable again.
    pump.postAfter(std::chrono::milliseconds(300),
                   [this] { variables.SetVariable("[MailProgress]", "Cancel"); });
    sendMail("anna@a.test", "eve@sender.test", "s", "b", attachment);
    EXPECT_EQ(lastError(), GetMessageText(MessageId::SendMailCanceled));
    EXPECT_EQ(value("MailProgress"), "");

    // This time the window is shown, because options is empty, and its Cancel button stops the
    // send. It opened once, because the first send hid it.
    pump.postAfter(std::chrono::milliseconds(300), [this] { progress.cancelPressed = true; });
    sendMail("anna@a.test", "eve@sender.test", "s", "b", attachment, "");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::SendMailCanceled));
    ASSERT_EQ(progress.opened.size(), 1U);
    EXPECT_EQ(progress.opened[0].caption, "Demo Title");
    EXPECT_EQ(progress.opened[0].message, "Sending Mail...");
    EXPECT_FALSE(busy.any());
}

TEST_F(SendMailTest, ACancelWhileTheServerStillReadsTheMessageDropsTheConnection) {
    startSink({"--slow-data"});
    // Small enough to be handed to the system whole at once, with lines enough to keep the
    // slow server reading for seconds: the client then only waits for the server's answer.
    std::string body;
    for (int line = 0; line < 600; ++line)
        body += "x\r\n";
    pump.postAfter(std::chrono::milliseconds(300),
                   [this] { variables.SetVariable("[MailProgress]", "Cancel"); });
    sendMail("anna@a.test", "eve@sender.test", "s", body, "");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::SendMailCanceled));
    const std::string said = dialogue();
    // DATA must be in the record, which places the cancel after the message began.
    EXPECT_NE(said.find("DATA\n"), std::string::npos) << said;
    // A goodbye would have waited for the server to read the whole message first.
    EXPECT_EQ(said.find("QUIT"), std::string::npos) << said;
    EXPECT_FALSE(busy.any());
}

TEST_F(SendMailTest, AddressesThatCouldCarryCommandsAreRefusedBeforeAnythingIsSent) {
    // The refusal names only the offending mailbox, without any cc: prefix, and shows each CR and
    // LF as a space, so a CRLF shows as two spaces.
    const auto refusal = [](const std::string& shown) {
        return "The mail address \"" + shown +
               "\" cannot be used: it holds a line break, a NUL or a stray \"<\" or \">\". "
               "Nothing was sent.";
    };
    struct Case {
        std::string to;
        std::string from;
        // The address as the refusal shows it.
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"anna@a.test\r\nRCPT TO:<evil@x.test>", "eve@sender.test",
         "anna@a.test  RCPT TO:<evil@x.test>"},
        {"bob@b.test|Anna <anna@a.test>\nRCPT TO:<evil@x.test>", "eve@sender.test",
         "Anna <anna@a.test> RCPT TO:<evil@x.test>"},
        {"cc:anna@a.test>\rRCPT TO:<evil@x.test", "eve@sender.test",
         "anna@a.test> RCPT TO:<evil@x.test"},
        {"<anna@a.test> <evil@x.test>", "eve@sender.test", "<anna@a.test> <evil@x.test>"},
        {"anna@a.test>", "eve@sender.test", "anna@a.test>"},
        {"anna@a.test", "eve@sender.test\r\nRCPT TO:<evil@x.test>",
         "eve@sender.test  RCPT TO:<evil@x.test>"},
        {"anna@a.test", "Eve <eve@sender.test>\r\nDATA", "Eve <eve@sender.test>  DATA"},
        {"anna@a.test", "Eve <eve@<sender.test>", "Eve <eve@<sender.test>"},
    };
    for (const Case& c : cases) {
        // The sink is not restarted between rows, so an empty record also proves that no earlier
        // row sent anything.
        sendMail(c.to, c.from, "s", "b", "");
        EXPECT_EQ(lastError(), refusal(c.shown)) << c.to << " from " << c.from;
        EXPECT_EQ(dialogue(), "") << "nothing was sent for " << c.to << " from " << c.from;
        EXPECT_EQ(value("MailProgress"), "");
    }
    // The server stays chosen and is not asked for: the address was at fault, not the server.
    EXPECT_EQ(setting.mailServer(), "127.0.0.1");
    EXPECT_TRUE(setting.chosen());
    EXPECT_TRUE(questions.empty());

    // A sender whose domain is no host name greets as "localhost" and is sent.
    sendMail("anna@a.test", "eve@bad host", "s", "b", "");
    EXPECT_EQ(lastError(), "");
    const std::string said = dialogue();
    for (const std::string line :
         {"EHLO localhost\n", "MAIL FROM:<eve@bad host>\n", "RCPT TO:<anna@a.test>\n"})
        EXPECT_NE(said.find(line), std::string::npos) << line << " in\n" << said;
    // No line of the refused rows may have reached the sink before this send.
    EXPECT_EQ(said.find("evil"), std::string::npos) << said;
}

TEST_F(SendMailTest, APasswordGoesOnlyEncryptedOrToALoopbackServer) {
    const std::string certificate = (folder / "server.pem").string();
    const std::string key = (folder / "server.key").string();
    const ShellCommandOutcome made =
        runShellCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=0.0.0.0 "
                        "-addext subjectAltName=IP:0.0.0.0 -keyout '" +
                        key + "' -out '" + certificate + "' 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    bindMail(certificate);
    variables.SetVariable("[MailUserID]", "anna");
    variables.SetVariable("[MailUserPassword]", "secret");
    const std::string loggedIn = "LOGGED IN AS anna WITH secret USING LOGIN";
    // 0.0.0.0 reaches this machine's 127.0.0.1 on Linux, but it is no loopback address: the
    // player treats it as any server elsewhere, so these servers stand in for remote ones.
    struct Case {
        std::string server;
        std::vector<std::string> sinkOptions;
        std::string error;
        // What the dialogue holds, in this order; "-" before a line: what it must not hold.
        std::vector<std::string> dialogue;
    };
    const std::vector<Case> cases = {
        {"0.0.0.0",
         {"--auth", "LOGIN"},
         "The mail server 0.0.0.0 offers no encrypted connection (STARTTLS): the user name and "
         "password are not sent in clear text, and the mail was not sent.",
         {"EHLO", "-AUTH", "-LOGGED IN", "-MAIL FROM"}},
        {"0.0.0.0",
         {"--auth", "LOGIN", "--certificate", certificate, "--key", key, "--starttls"},
         "",
         {"STARTTLS", "ENCRYPTED", "EHLO", loggedIn, "MAIL FROM"}},
        {"smtps://0.0.0.0",
         {"--auth", "LOGIN", "--certificate", certificate, "--key", key},
         "",
         {"EHLO", loggedIn, "MAIL FROM", "-STARTTLS"}},
        {"127.0.0.1", {"--auth", "LOGIN"}, "", {"EHLO", loggedIn, "MAIL FROM"}},
        {"localhost", {"--auth", "LOGIN"}, "", {"EHLO", loggedIn, "MAIL FROM"}},
    };
    for (const Case& c : cases) {
        setting.setMailServer(c.server);
        startSink(c.sinkOptions);
        sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
        EXPECT_EQ(lastError(), c.error) << c.server;
        const std::string said = dialogue();
        // at moves past each line found, so plain lines must appear in the listed order, while
        // lines marked with - are searched in the whole record.
        std::size_t at = 0;
        for (const std::string& line : c.dialogue) {
            if (line.starts_with("-")) {
                EXPECT_EQ(said.find(line.substr(1)), std::string::npos) << line << " in\n" << said;
                continue;
            }
            const std::size_t found = said.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " after " << at << " in\n" << said;
            if (found != std::string::npos) at = found + line.size();
        }
        // The server stays set in every row, including the one refused for lacking STARTTLS.
        EXPECT_EQ(setting.mailServer(), c.server) << "the server is not forgotten";
    }

    // Without a log-in a server elsewhere gets the mail as before.
    variables.SetVariable("[MailUserID]", "");
    setting.setMailServer("0.0.0.0");
    startSink({"--auth", "LOGIN"});
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_EQ(lastError(), "");
    EXPECT_NE(dialogue().find("DATA"), std::string::npos) << dialogue();
}

TEST_F(SendMailTest, ASecondNetworkActionIsRefusedWhileOneRuns) {
    // Setting the shared busy flag by hand makes SendMail refuse at once, without contacting the
    // sink.
    busy.internet = true;
    sendMail("anna@a.test", "eve@sender.test", "s", "b", "");
    EXPECT_EQ(lastError(), GetMessageText(MessageId::OneInternetActionAtATime));
    EXPECT_EQ(dialogue(), "");
    busy.internet = false;
}

} // namespace
} // namespace tomelet::testing
