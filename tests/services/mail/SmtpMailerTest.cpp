// The SMTP client against a local server that speaks STARTTLS with a certificate made here.
#include <gtest/gtest.h>

#include <ostream>

#include "MailTestKit.h"
#include "SmtpTestServer.h"
#include "services/journal/Journal.h"
#include "services/mail/MailComposer.h"
#include "services/mail/SmtpMailer.h"

namespace quill::test {
namespace {

const MailAccount kAccount{"sender@studio.test", "s3cret-pass"};

// The body mixes what a mailer has to convert or preserve: bare LF line ends, a line that starts
// with a dot (special in SMTP's DATA phase) and an empty line in the middle.
MailMessage Message(const std::string& subject = "Feedback Mail (player@mail.test)") {
    return {"sender@studio.test", "devs@studio.test", subject,
            "Hi\nline two\n.starts with a dot\n\nlast\n"};
}

// Everything after the blank line that ends the headers.
std::string BodyOf(const std::string& data) {
    // The separator is four characters long, so the body starts at end + 4. Without a blank line
    // the result is an empty string, which no expected body here equals.
    const size_t end = data.find("\r\n\r\n");
    return end == std::string::npos ? "" : data.substr(end + 4);
}
// Splits at CR LF until the blank line, where find returns `at` itself. For "A: 1\r\nB: 2\r\n\r\n"
// the ends are 4, 10 and 12; the third equals `at`, so two lines come back. A folded header would
// count as several lines.
std::vector<std::string> HeaderLines(const std::string& data) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = data.find("\r\n", at);
        if (end == std::string::npos || end == at) break;
        lines.push_back(data.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class SmtpMailerTest : public MailTestKit {
protected:
    // The base SetUp has to run first, because it creates the scratch folder that the certificates
    // are made in.
    void SetUp() override {
        MailTestKit::SetUp();
        good = TestCertificate::Make(dir, "good", "DNS:localhost,IP:127.0.0.1");
        // Carries the same names as `good`, so when a client trusts this one instead, the host
        // name cannot be the reason for the failure.
        other = TestCertificate::Make(dir, "other", "DNS:localhost,IP:127.0.0.1");
        wrongHost = TestCertificate::Make(dir, "wronghost", "DNS:mail.elsewhere.test");
    }
    SmtpMailer::Server ServerAt(int port, const TestCertificate& trusted) const {
        SmtpMailer::Server s;
        s.host = "127.0.0.1";
        s.port = port;
        s.caFile = trusted.certFile.string();
        s.connectTimeoutSeconds = 5;
        s.timeoutSeconds = 15;
        return s;
    }

    TestCertificate good, other, wrongHost;
};

TEST_F(SmtpMailerTest, SendsOverStartTlsWithTheLoginAndTheExactMessage) {
    SmtpTestServer server(SmtpTestServer::Mode::Normal, good, kAccount.username, kAccount.password);
    SmtpMailer mailer(ServerAt(server.port(), good));
    const auto sent = mailer.Send(kAccount, Message());
    EXPECT_FALSE(sent.IsCompleted()) << "the answer never comes inside the call";
    ASSERT_TRUE(RunFramesUntilDone(sent));
    EXPECT_TRUE(sent.Result().ok) << sent.Result().error;
    // The mailer's answer and the server's session record are separate events, so the record is
    // waited for as well before front() is read.
    ASSERT_TRUE(RunFramesUntil([&] { return server.sessions().size() == 1; }));

    const auto s = server.sessions().front();
    EXPECT_TRUE(s.tls);
    EXPECT_TRUE(s.ehloAfterTls);
    // rfind with position 0 is a prefix test: EHLO is followed by a name, while STARTTLS has to
    // match as a whole.
    for (const auto& c : s.clearCommands)
        EXPECT_TRUE(c.rfind("EHLO", 0) == 0 || c == "STARTTLS") << "sent in clear: " << c;
    EXPECT_EQ(s.authUser, kAccount.username);
    EXPECT_EQ(s.authPassword, kAccount.password);
    // The envelope addresses are in angle brackets, unlike the same addresses in the From and To
    // headers below.
    EXPECT_EQ(s.mailFrom, "<sender@studio.test>");
    EXPECT_EQ(s.rcptTo, "<devs@studio.test>");
    ASSERT_TRUE(s.data.has_value());
    const auto headers = HeaderLines(*s.data);
    // An ASSERT, since the lines below index up to headers[6]. Date is compared by its prefix
    // because its value changes with each run.
    ASSERT_EQ(headers.size(), 7u) << *s.data;
    EXPECT_EQ(headers[0].rfind("Date: ", 0), 0u);
    EXPECT_EQ(headers[1], "From: sender@studio.test");
    EXPECT_EQ(headers[2], "To: devs@studio.test");
    EXPECT_EQ(headers[3], "Subject: Feedback Mail (player@mail.test)");
    EXPECT_EQ(headers[4], "MIME-Version: 1.0");
    EXPECT_EQ(headers[5], "Content-Type: text/plain; charset=UTF-8");
    EXPECT_EQ(headers[6], "Content-Transfer-Encoding: 8bit");
    // Each LF has become CR LF, and the line with the leading dot arrives with exactly one dot.
    EXPECT_EQ(BodyOf(*s.data), "Hi\r\nline two\r\n.starts with a dot\r\n\r\nlast\r\n");

    const auto entry = Journal::Find({{"service", "mail"}, {"call", "send"}});
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ((*entry)["server"], "smtp://127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ((*entry)["from"], "sender@studio.test");
    EXPECT_EQ((*entry)["to"], "devs@studio.test");
    // Neither what the player wrote nor their address is kept.
    for (const std::string& secret :
         {kAccount.password, std::string("player@mail.test"), std::string("line two")})
        EXPECT_EQ(entry->dump().find(secret), std::string::npos) << secret;
}

// ---- sends that must fail, and what the server saw of them ----

enum class Setup {
    Refused,
    NoStartTls,
    UntrustedCertificate,
    WrongHostName,
    BadLogin,
    DataRefused
};

// One way for a send to fail, and how far the session may get before it does. The two flags are
// compared with what the server recorded, not with what the mailer reports.
struct FailCase {
    const char* name;
    Setup setup;
    bool reachesLogin;  // the password went to the server (only over verified TLS)
    bool reachesData;
};
// GoogleTest finds this overload by argument type and prints the case by name instead of as raw
// bytes.
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class SmtpMailerFails : public SmtpMailerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SmtpMailerFails, ReportsTheFailureAndNeverSendsInClear) {
    const FailCase& c = GetParam();
    SmtpTestServer::Mode mode = SmtpTestServer::Mode::Normal;
    // `served` is the certificate the server presents and `trusted` the one the mailer accepts.
    // Both start as `good`, so each case below changes just the part it is about.
    const TestCertificate* served = &good;
    const TestCertificate* trusted = &good;
    switch (c.setup) {
        case Setup::NoStartTls:
            mode = SmtpTestServer::Mode::NoStartTls;
            break;
        case Setup::UntrustedCertificate:
            trusted = &other;
            break;
        case Setup::WrongHostName:
            // Both sides use the same certificate, so trust in the issuer holds and only the name
            // is wrong: it is made out to mail.elsewhere.test, while the mailer connects to
            // 127.0.0.1.
            served = &wrongHost;
            trusted = &wrongHost;
            break;
        case Setup::BadLogin:
            mode = SmtpTestServer::Mode::RejectAuth;
            break;
        case Setup::DataRefused:
            mode = SmtpTestServer::Mode::RejectData;
            break;
        case Setup::Refused:
            break;
    }
    SmtpTestServer server(mode, *served, kAccount.username, kAccount.password);
    // In the Refused case the server still runs, but the mailer is sent to a closed port instead.
    const int port = c.setup == Setup::Refused ? SmtpTestServer::ClosedPort() : server.port();
    SmtpMailer mailer(ServerAt(port, *trusted));

    const auto sent = mailer.Send(kAccount, Message());
    ASSERT_TRUE(RunFramesUntilDone(sent));
    EXPECT_FALSE(sent.Result().ok);
    EXPECT_FALSE(sent.Result().error.empty());
    EXPECT_EQ(sent.Result().error.find(kAccount.password), std::string::npos);
    // No session will come in this case, so waiting for one below would use up the full 20 s and
    // then fail.
    if (c.setup == Setup::Refused) {
        EXPECT_TRUE(server.sessions().empty());
        return;
    }
    ASSERT_TRUE(RunFramesUntil([&] { return server.sessions().size() == 1; }));
    const auto s = server.sessions().front();
    // A recorded password shows that the login was reached. With a refused login it is present but
    // the data is not; with a refused message both are.
    EXPECT_EQ(!s.authPassword.empty(), c.reachesLogin);
    EXPECT_EQ(s.data.has_value(), c.reachesData);
    if (!s.tls) {
        EXPECT_TRUE(s.mailFrom.empty()) << "a mail went out in clear";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpMailerFails,
    ::testing::Values(FailCase{"nothing listens", Setup::Refused, false, false},
                      FailCase{"server offers no STARTTLS", Setup::NoStartTls, false, false},
                      FailCase{"certificate from an untrusted issuer", Setup::UntrustedCertificate,
                               false, false},
                      FailCase{"certificate for another host", Setup::WrongHostName, false, false},
                      FailCase{"login refused", Setup::BadLogin, true, false},
                      FailCase{"message refused after DATA", Setup::DataRefused, true, true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in test names, so "nothing
        // listens" becomes "nothing_listens". The cast matters because isalnum is undefined for
        // negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ---- what never reaches the network ----

struct RefusedCase {
    const char* name;
    std::string host, from, to;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SmtpMailerRefuses : public SmtpMailerTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

// The server is up with a certificate the mailer trusts, so an empty session list means the send
// ended before any connection to it. The failure still has to arrive through a later frame, as a
// network error would.
TEST_P(SmtpMailerRefuses, FailsInALaterFrameWithoutConnecting) {
    const RefusedCase& c = GetParam();
    SmtpTestServer server(SmtpTestServer::Mode::Normal, good, kAccount.username, kAccount.password);
    SmtpMailer::Server where = ServerAt(server.port(), good);
    where.host = c.host;
    SmtpMailer mailer(where);
    MailMessage m = Message();
    // The case with CR LF would otherwise put a second command line, its own RCPT TO, into the
    // SMTP session.
    m.from = c.from;
    m.to = c.to;
    const auto sent = mailer.Send(kAccount, m);
    EXPECT_FALSE(sent.IsCompleted());
    ASSERT_TRUE(RunFramesUntilDone(sent));
    EXPECT_FALSE(sent.Result().ok);
    EXPECT_TRUE(server.sessions().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpMailerRefuses,
    ::testing::Values(
        RefusedCase{"no host", "", "sender@studio.test", "devs@studio.test"},
        RefusedCase{"host with a path", "127.0.0.1/x", "sender@studio.test", "devs@studio.test"},
        RefusedCase{"sender with CR LF", "127.0.0.1", "sender@studio.test\r\nRCPT TO:<x@y.z>",
                    "devs@studio.test"},
        RefusedCase{"recipient with angle brackets", "127.0.0.1", "sender@studio.test",
                    "<devs@studio.test>"},
        RefusedCase{"recipient without @", "127.0.0.1", "sender@studio.test", "devs"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace quill::test
