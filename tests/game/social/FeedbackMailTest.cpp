// The feedback form mailed through a local SMTP server that speaks STARTTLS: the exact subject
// and body, what a failed send leaves, and a typed address that tries to add a header.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

#include "SocialTestKit.h"
#include "engine/core/Application.h"
#include "engine/scene/ContentLoader.h"
#include "services/mail/MailService.h"
#include "services/mail/SmtpMailer.h"

namespace quill::test {
namespace {

using json = nlohmann::json;

// Four of these rules frame the data and the message in the body. The test compares the body
// character by character, so one dash more or less fails it.
const std::string kRule(58, '-');

// What the mailer meets when it connects. Refused is not a mode of the test server: that server
// still starts in its normal mode, and the mailer is given a closed port instead of the server's
// own.
enum class Server { Working, Refused, NoStartTls, BadLogin };

// One typed address against one server behaviour. The subject line doubles as the expected
// outcome: when it is empty, the test expects a failed send and stops before it looks at any
// received mail.
struct MailCase {
    const char* name;
    std::string typedMail;
    Server server;
    std::string subjectLine;  // as received, "" when no mail arrives
};
// GoogleTest finds this function by the argument's type and uses it in failure messages, which
// then show the case name instead of raw bytes.
void PrintTo(const MailCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each case a fresh certificate in its own temporary directory, and pins the language,
// version and platform that the mail body reports. Without the pinning the exact body comparison
// would depend on the machine running the test.
class FeedbackMail : public SocialTest, public ::testing::WithParamInterface<MailCase> {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/quill-feedback-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        cert_ = TestCertificate::Make(dir_, "smtp", "DNS:localhost,IP:127.0.0.1");
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // hold the old value after the setenv below.
        const char* lang = std::getenv("LANG");
        if (lang) savedLang_ = lang;
        // The expected body says "German", which comes from this setting. LC_ALL and LC_MESSAGES
        // rank above LANG in the usual locale lookup, so both are cleared to let LANG decide.
        setenv("LANG", "de_DE.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        // Kept by position: the version at 0 and the platform at 1, the order in which TearDown
        // puts them back.
        saved_ = {Application::version, Application::platform};
        Application::version = "1.4";
        Application::platform = "Android";
    }
    void TearDown() override {
        Application::version = saved_[0];
        Application::platform = saved_[1];
        // An empty savedLang_ means LANG was not set at all before the test, so it is removed
        // again rather than set to an empty text.
        if (savedLang_) {
            setenv("LANG", savedLang_->c_str(), 1);
        } else {
            unsetenv("LANG");
        }
        SocialTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // Runs frames until the condition holds, and returns false after 20 seconds of real time. The
    // condition is tested before the first frame, so one that already holds costs no frame.
    // Callers wrap the call in ASSERT_TRUE, which turns a timeout into a failure instead of a
    // hang.
    static bool FramesUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Frames(1);
            // Gives other threads time to run between frames instead of spinning on the condition.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::filesystem::path dir_;
    TestCertificate cert_;
    std::optional<std::string> savedLang_;
    std::vector<std::string> saved_;
};

// The body as the form's pieces make it, with CRLF line ends as on the wire.
std::string ExpectedBody(const std::string& typedMail, int stars, const std::string& message) {
    // Built with plain line ends first and converted in one pass below, so line breaks inside the
    // typed address or the message go through the same conversion as the form's own.
    std::string b =
        "Hi\nThis is a feedback message sent from your application.\n\nFeedback Data:\n" + kRule +
        "\nUser mail: " + typedMail + "\nCompany Name: Quill Studio" +
        "\nProduct Name: Truck Game" + "\nBundle Identifier: com.quill.truckgame" +
        "\nApplication Build Version: 1.4" + "\nQuill Build Version: quill 1.0" +
        "\nDevice System Language: German" + "\nPlatform: Android" +
        "\nUser Rate: " + std::to_string(stars) + "\n" + kRule + "\n\nFeedback Message:\n" + kRule +
        "\n" + message + "\n" + kRule + "\n";
    std::string wire;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') continue;  // one line end
        if (b[i] == '\n' || b[i] == '\r') {
            wire += "\r\n";
        } else {
            wire += b[i];
        }
    }
    return wire;
}

// Follows one mail from the rating to the server. The checks up to the early return hold for every
// case, with values that depend on whether a mail was expected; those after it need a session in
// which the mail arrived.
TEST_P(FeedbackMail, GoesOutOverStartTlsOrLeavesTheFormOpen) {
    const MailCase& c = GetParam();
    const auto mode = c.server == Server::NoStartTls ? SmtpTestServer::Mode::NoStartTls
                      : c.server == Server::BadLogin ? SmtpTestServer::Mode::RejectAuth
                                                     : SmtpTestServer::Mode::Normal;
    // The server is given the one login that the sender uses. The same password text is searched
    // for in the logs further down.
    SmtpTestServer server(mode, cert_, "sender@studio.test", "prompt-pass");
    // The certificate file made in SetUp goes to the mailer as its CA file, since no system store
    // knows a certificate created a moment ago.
    SmtpMailer::Server where;
    where.host = "127.0.0.1";
    where.port = c.server == Server::Refused ? SmtpTestServer::ClosedPort() : server.port();
    where.caFile = cert_.certFile.string();
    // Has to happen before SendMail, so that the form sends through this mailer and port.
    MailService::Install(std::make_unique<SmtpMailer>(where));

    Prompt p = MakePrompt(1);
    EXPECT_EQ(p.game->mailFrom, "sender@studio.test");
    EXPECT_EQ(p.game->mailTo, "devs@studio.test");
    p.game->Init(1);
    // Two stars lead to the feedback form. Four or five would open the store instead, and there
    // would be no form to fill in.
    p.game->RateApplication(2);
    p.game->AcceptRating();
    ASSERT_TRUE(p.feedBackPanel->activeSelf());
    p.userMail->SetText(c.typedMail);
    p.userMessage->SetText("The trailer hitch is hard to find.\nOtherwise great.");

    // The call returns while the mail is still on its way. The two checks below run before any
    // further frame, so they see the state right after the press.
    p.game->SendMail();
    EXPECT_TRUE(p.game->isSendingMail());
    EXPECT_TRUE(p.feedBackPanel->activeSelf()) << "nothing closes before the server answers";
    // This press must add nothing: the event list and the journal count below both allow for a
    // single send.
    p.game->SendMail();  // a second press while the first is on its way
    ASSERT_TRUE(FramesUntil([&] { return !p.game->isSendingMail(); }));

    const std::string body =
        ExpectedBody(c.typedMail, 2, "The trailer hitch is hard to find.\nOtherwise great.");
    // The first event comes from AcceptRating, the second from the first press of send. Failed
    // sends report the same two, as the list does not depend on the case.
    const std::vector<json> events = {
        {{"rate_app", {{"rate_app", 2}}}},
        {{"rate_type", {{"rate_type", "Rated and send Feedback"}}}},
    };
    EXPECT_EQ(CustomEvents(), events) << "one report per send";
    EXPECT_EQ(Journal::Count({{"service", "mail"}, {"call", "send"}}), 1u);

    const bool sent = !c.subjectLine.empty();
    EXPECT_EQ(p.feedBackPanel->activeSelf(), !sent);
    EXPECT_FALSE(p.mainPanel->activeSelf());
    // The rated mark is stored only after a successful send, so a failure does not end future
    // prompts.
    EXPECT_EQ(PlayerPrefs::HasKey("isAppRated"), sent);
    EXPECT_EQ(LogsStartingWith("Mail send:\n"), sent ? 1u : 0u);
    EXPECT_EQ(LogsStartingWith("feedback mail not sent: "), sent ? 0u : 1u);
    // Runs for failed sends too, where an error text could carry the login details.
    for (const auto& l : logs) EXPECT_EQ(l.text.find("prompt-pass"), std::string::npos) << l.text;
    if (!sent) return;

    EXPECT_EQ(PlayerPrefs::GetInt("isAppRated"), 1);
    // The client can finish before the server has filed its session, so the session is waited for
    // rather than read at once.
    ASSERT_TRUE(FramesUntil([&] { return server.sessions().size() == 1; }));
    const auto s = server.sessions().front();
    EXPECT_TRUE(s.tls);
    EXPECT_EQ(s.authUser, "sender@studio.test");
    // The angle brackets belong to the address form of the SMTP envelope; the addresses in the
    // settings have none.
    EXPECT_EQ(s.mailFrom, "<sender@studio.test>");
    EXPECT_EQ(s.rcptTo, "<devs@studio.test>");
    ASSERT_TRUE(s.data.has_value());
    const std::string& data = *s.data;
    const size_t headersEnd = data.find("\r\n\r\n");
    ASSERT_NE(headersEnd, std::string::npos);
    // The 2 keeps the line end of the last header. That way every header line is closed by CR LF,
    // which both the subject search and the line count rely on.
    const std::string headers = data.substr(0, headersEnd + 2);
    EXPECT_NE(headers.find("\r\n" + c.subjectLine + "\r\n"), std::string::npos) << headers;
    // Only the headers are searched. In the cases with a typed line break the body does contain a
    // line starting with "Bcc:", because it repeats the typed address as it stands.
    EXPECT_EQ(headers.find("\r\nBcc:"), std::string::npos) << headers;
    // Counts line ends, stepping 2 past each match. A typed line break that reached the headers
    // would raise the count above 7 whatever the added header was called.
    size_t lines = 0;
    for (size_t at = headers.find("\r\n"); at != std::string::npos;
         at = headers.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 7u) << headers;
    // The 4 steps over the empty line, CR LF CR LF, that parts headers from body.
    EXPECT_EQ(data.substr(headersEnd + 4), body);
    // The log line shows the body as built, with plain line ends.
    std::string logged;
    for (const auto& l : logs)
        if (l.text.rfind("Mail send:\n", 0) == 0) logged = l.text;
    // The body is built again from the form after the send, so the typed texts and the rating must
    // still be in place at this point.
    EXPECT_EQ("Mail send:\n" + p.game->FeedbackBody(), logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackMail,
    ::testing::Values(
        MailCase{"sent", "player@mail.test", Server::Working,
                 "Subject: Feedback Mail (player@mail.test)"},
        MailCase{"typed_address_with_CR_LF_adds_no_header", "p@m.test\r\nBcc: all@list.test",
                 Server::Working, "Subject: Feedback Mail (p@m.test  Bcc: all@list.test)"},
        MailCase{"typed_address_with_LF", "p@m.test\nBcc: all@list.test", Server::Working,
                 "Subject: Feedback Mail (p@m.test Bcc: all@list.test)"},
        MailCase{"server_refuses_the_connection", "player@mail.test", Server::Refused, ""},
        MailCase{"server_without_STARTTLS", "player@mail.test", Server::NoStartTls, ""},
        MailCase{"login_refused", "player@mail.test", Server::BadLogin, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the plain social fixture, since the failure comes from the settings and no server is
// needed.
TEST_F(SocialTest, BadMailSettingsKeepTheFormOpenAndSayWhichFile) {
    // Settings and mailer are dropped first, so that the send has to work from the broken file
    // below and not from what was loaded earlier.
    MailSettings::Unload();
    MailService::Reset();
    // Content with a settings file that names a password file that is not there.
    const auto root = ContentLoader::ContentRoot();
    char tmpl[] = "/tmp/quill-content-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directories(dir / "resources/Social");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the content root is switched to it.
    std::ofstream(dir / "resources/Social/FeedbackMail.json")
        << R"({"smtpHost": "127.0.0.1", "mailFrom": "a@b.test", "mailTo": "c@d.test",
               "mailFromPasswordFile": "dev/missing.secret"})";
    ContentLoader::SetContentRoot(dir);
    Prompt p = MakePrompt(1);
    p.game->Init(1);
    p.game->ShowFeedBack();
    p.game->SendMail();
    Frames(3);
    // The old root is put back before the checks, so whatever they find, later tests read the
    // usual content again.
    ContentLoader::SetContentRoot(root);
    std::filesystem::remove_all(dir);

    EXPECT_TRUE(p.feedBackPanel->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("isAppRated"));
    EXPECT_FALSE(p.game->isSendingMail());
    // Each matching log adds 1, as the whole condition is a single bool. One error line must name
    // both the settings file and the key; two lines with one each would not count. Repeated errors
    // are accepted.
    size_t named = 0;
    for (const auto& l : logs)
        named += l.level == LogLevel::Error &&
                 l.text.find("resources/Social/FeedbackMail.json") != std::string::npos &&
                 l.text.find("mailFromPasswordFile") != std::string::npos;
    EXPECT_GE(named, 1u);
}

}  // namespace
}  // namespace quill::test
