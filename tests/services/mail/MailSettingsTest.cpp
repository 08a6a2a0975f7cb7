/*
 * Checks how mail settings are read from JSON and how errors in them are reported. The JSON only
 * names a file that holds the password, and the port falls back to 587. Bad input raises a
 * ContentError that starts with the asset's name. One test takes the shipped asset through Load;
 * the others hand their own text to Parse.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "MailTestKit.h"
#include "engine/core/Application.h"
#include "engine/scene/ContentLoader.h"
#include "services/mail/MailSettings.h"

namespace quill::test {
namespace {

class MailSettingsTest : public MailTestKit {
protected:
    // Writes the text to a file that only its owner can read and write, and returns the path for
    // use in the JSON. The temporary stream closes at the end of its statement, so the text is
    // complete before the permissions change. A second call in one test overwrites the first file.
    std::string PasswordFile(const std::string& text) {
        const auto p = dir / "mail.secret";
        std::ofstream(p) << text;
        std::filesystem::permissions(
            p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return p.string();
    }
};

// The shipped asset reads the password from the player's data folder, where it is kept
// private; the one under content/dev is a test fixture.
TEST_F(MailSettingsTest, ShippedAssetLoadsWithItsPasswordFromTheFile) {
    // Drops settings loaded earlier, so that Load reads the asset again and finds the password
    // file written below.
    MailSettings::Unload();
    const auto secret = Application::persistentDataPath() / "feedback-mail.secret";
    std::filesystem::create_directories(secret.parent_path());
    std::ofstream(secret) << "dev-password\n";
    std::filesystem::permissions(
        secret, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const MailSettings& s = MailSettings::Load();
    std::filesystem::remove(secret);
    // s is a reference to the loaded settings, so these checks come before the Unload.
    EXPECT_FALSE(s.smtpHost.empty());
    EXPECT_EQ(s.smtpPort, 587);
    EXPECT_FALSE(s.mailFrom.empty());
    EXPECT_FALSE(s.mailTo.empty());
    EXPECT_EQ(s.mailFromPassword, "dev-password");
    MailSettings::Unload();
}

TEST_F(MailSettingsTest, PasswordComesFromItsFileWithoutTrailingBlanks) {
    const MailSettings s = MailSettings::Parse(
        R"({"smtpHost": "smtp.test", "mailFrom": "a@b.test", "mailTo": "c@d.test",
            "mailFromPasswordFile": ")" +
            PasswordFile("pa ss\n\n") + R"("})",
        "mail.json");
    // Only the end is trimmed: both newlines go, the blank inside stays. The JSON has no smtpPort,
    // so 587 is the default.
    EXPECT_EQ(s.mailFromPassword, "pa ss");
    EXPECT_EQ(s.smtpPort, 587);
}

struct BadCase {
    const char* name;
    // Starts with a comma, because it continues the object after its first member.
    std::string fields;  // inside the object, after a valid password file
    std::string named;   // the message names this field
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_F(MailSettingsTest, ANumberTooLargeIsAnErrorWithItsPlace) {
    try {
        // 1e400 exceeds the largest double, about 1.8e308. The number starts at column 14 of the
        // second line, after one blank, the ten characters of the quoted key, the colon and
        // another blank.
        MailSettings::Parse("{\"smtpHost\": \"h\",\n \"smtpPort\": 1e400}",
                            "resources/Social/FeedbackMail.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "resources/Social/FeedbackMail.json: not JSON: line 2, column 14: number "
                     "overflow parsing '1e400'");
    }
}

class MailSettingsErrors : public MailSettingsTest,
                           public ::testing::WithParamInterface<BadCase> {};

TEST_P(MailSettingsErrors, NameTheFileAndTheFieldButNeverThePassword) {
    const BadCase& c = GetParam();
    const std::string secret = PasswordFile("hunter2-secret");
    const std::string text = R"({"mailFromPasswordFile": ")" + secret + "\"" + c.fields + "}";
    try {
        MailSettings::Parse(text, "resources/Social/FeedbackMail.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        // rfind with position 0 can match only at the very start, so the message has to begin with
        // the asset's name.
        EXPECT_EQ(what.rfind("resources/Social/FeedbackMail.json:", 0), 0u) << what;
        EXPECT_NE(what.find("\"" + c.named + "\""), std::string::npos) << what;
        EXPECT_EQ(what.find("hunter2"), std::string::npos) << what;
    }
}

// 70000 lies above 65535, the highest port. The last case names the password file twice, and its
// error depends on the second, nonexistent path winning over the valid first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailSettingsErrors,
    ::testing::Values(
        BadCase{"no host", R"(, "mailFrom": "a@b.test")", "smtpHost"},
        BadCase{"port out of range", R"(, "smtpHost": "h", "smtpPort": 70000)", "smtpPort"},
        BadCase{"port as text", R"(, "smtpHost": "h", "smtpPort": "587")", "smtpPort"},
        BadCase{"address not a text", R"(, "smtpHost": "h", "mailTo": 5)", "mailTo"},
        BadCase{"a password in the asset", R"(, "smtpHost": "h", "mailFromPassword": "x")",
                "mailFromPassword"},
        BadCase{"unreadable password file",
                R"(, "smtpHost": "h", "mailFromPasswordFile": "/nonexistent/secret")",
                "mailFromPasswordFile"}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so "port out of range" becomes
        // "port_out_of_range". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace quill::test
