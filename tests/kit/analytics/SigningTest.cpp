/*
 * Checks the key id and token that sign analytics requests. Fixed vectors pin the exact results of
 * KeyIdFor and TokenFor, and a grid of secrets and messages then checks only their shape. The
 * KitTest cases go through GetBitString and CreateToken, which take the secret from the settings,
 * and use LogCapture and the journal to make sure that the secret does not show up there.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ScriptedServer.h"
#include "TestSupport.h"
#include "engine/net/Base64.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "services/journal/Journal.h"

namespace quill::test {
namespace {

// Vectors worked out once on this machine with OpenSSL's command line, e.g.
//   printf '%s' "$MESSAGE" | openssl dgst -sha256 -hmac "$SECRET" -binary | base64
//   printf '%s' "$SECRET" | openssl dgst -md5
// with the trailing "=" of the Base64 text dropped and non-ASCII characters of the HMAC
// input written as "?".
struct SigningCase {
    const char* name;
    std::string secret, message;
    std::string keyId, token;
};
void PrintTo(const SigningCase& c, std::ostream* os) {
    *os << c.name;
}

// Shared by the vectors and the settings tests, so both can expect the same token for it.
const char* const kBody =
    R"({"idfa":"","bundle_id":"com.quill.truckgame","session_id":"42","os":"Linux",)"
    R"("build":"1.0.0","metrics":[{"evt":"ga_user","value":"1766400000","ts":"1766400000"}]})";

class SigningVectors : public ::testing::TestWithParam<SigningCase> {};

TEST_P(SigningVectors, MatchOpenSslCommandLine) {
    const SigningCase& c = GetParam();
    // The key id depends on the secret alone, which is why the rows with the same secret repeat it
    // whatever their message.
    EXPECT_EQ(VornixApiHelpers::KeyIdFor(c.secret), c.keyId);
    EXPECT_EQ(VornixApiHelpers::TokenFor(c.secret, c.message), c.token);
}

INSTANTIATE_TEST_SUITE_P(
    OpenSsl, SigningVectors,
    ::testing::Values(
        SigningCase{"tracking body (token holds + and /: standard alphabet)", "Qv9hJ3aL0nU7gH4q",
                    kBody, "cd7cede5c65188b4af1d502f19487406",
                    "xnNdHeHBV1j795f1mCmPdV+QJpaK/AZBZqqfPbLii68"},
        SigningCase{"empty message", "Qv9hJ3aL0nU7gH4q", "", "cd7cede5c65188b4af1d502f19487406",
                    "CHDygBJ25INthaMMfzcK/PKAzZr+0EK56jNpYJjB+CE"},
        SigningCase{"remote-config address", "Qv9hJ3aL0nU7gH4q",
                    "http://127.0.0.1:8080/v1/abtests/com.quill.truckgame",
                    "cd7cede5c65188b4af1d502f19487406",
                    "LOtJOj7EnQ8MawaGRYKTsLWuz1h5uf9f2mfNwbaEXz0"},
        SigningCase{"non-ASCII message signs as question marks", "Qv9hJ3aL0nU7gH4q",
                    "Caf\xC3\xA9;1", "cd7cede5c65188b4af1d502f19487406",
                    "wr5oxAd3fZhbbU03dulLebCWayY0AVsYTUNsaEE2I4c"},
        SigningCase{"secret as message", "Qv9hJ3aL0nU7gH4q", "Qv9hJ3aL0nU7gH4q",
                    "cd7cede5c65188b4af1d502f19487406",
                    "OpMJxrN8v22m7u2goSW6EjYrEPQiilRCxCItm+FYQEc"},
        SigningCase{"absent secret counts as empty", "", "abc", "d47674ac2c7e54972b55dccb0338e717",
                    "/XrbFSwF74Dcz1Ch+kwF1aPsbalVdfwxKufF0JGDY1E"},
        SigningCase{"non-ASCII secret: key id over UTF-8, HMAC key as ASCII",
                    "Caf\xC3\xA9-secret-16", "abc", "d6e376876365f203346842281f25af8c",
                    "ItckoTgXE6/N9g01AC+l0i9TgfkqvXpYwSQAME+eGco"}));

// Whatever the secret and message, the shapes the endpoint checks hold.
TEST(SigningShape, TokenIs43StandardBase64CharactersAndKeyId32LowerHex) {
    // The 200-character secret is longer than the 64-byte block of SHA-256, so HMAC hashes it
    // before use; the shorter ones are used as they are. The last secret has no ASCII character at
    // all.
    const std::string secrets[] = {"", "a", "Qv9hJ3aL0nU7gH4q", std::string(200, 'k'),
                                   "\xE2\x82\xAC\xE2\x82\xAC"};
    // Goes from no bytes to 100000, and ends with bytes that are not valid UTF-8. With five
    // secrets this makes 25 pairs.
    const std::string messages[] = {"", "x", kBody, std::string(100000, 'm'), "\x01\x02\xFF"};
    for (const std::string& secret : secrets) {
        const std::string keyId = VornixApiHelpers::KeyIdFor(secret);
        EXPECT_EQ(keyId.size(), 32u);
        EXPECT_EQ(keyId.find_first_not_of("0123456789abcdef"), std::string::npos) << keyId;
        for (const std::string& message : messages) {
            const std::string token = VornixApiHelpers::TokenFor(secret, message);
            // A 32-byte digest has 256 bits. At 6 bits a character, 42 characters hold 252 and a
            // 43rd holds the last 4; padding to a multiple of four would add one "=".
            EXPECT_EQ(token.size(), 43u) << token;
            // With its "=" back it is the Base64 of a 32-byte digest.
            const auto digest = Base64::Decode(token + "=");
            // Has to stop the test on failure, because the next line reads through the optional.
            ASSERT_TRUE(digest.has_value()) << token;
            EXPECT_EQ(digest->size(), 32u);
        }
    }
}

// ---- the secret comes from the settings asset ----

class SigningSettings : public KitTest {};

TEST_F(SigningSettings, CreateTokenAndKeyIdUseTheSettingsSecret) {
    // These are the key id and token of the first vector, so signing through the settings has to
    // agree with the direct calls.
    EXPECT_EQ(VornixApiHelpers::GetBitString(), "cd7cede5c65188b4af1d502f19487406");
    EXPECT_EQ(VornixApiHelpers::CreateToken(kBody), "xnNdHeHBV1j795f1mCmPdV+QJpaK/AZBZqqfPbLii68");
}

TEST_F(SigningSettings, AnotherSecretInTheSettingsSignsDifferently) {
    // Signing once here makes the first secret the one in use. The later calls then show that a
    // changed setting really replaces it.
    const std::string before = VornixApiHelpers::CreateToken(kBody);
    Setting("publisherApiSecret", "Caf\xC3\xA9-secret-16");
    EXPECT_EQ(VornixApiHelpers::GetBitString(), "d6e376876365f203346842281f25af8c");
    EXPECT_EQ(VornixApiHelpers::CreateToken("abc"), "ItckoTgXE6/N9g01AC+l0i9TgfkqvXpYwSQAME+eGco");
    EXPECT_NE(VornixApiHelpers::CreateToken(kBody), before);
}

TEST_F(SigningSettings, SecretOfTheWrongLengthIsReportedWithoutShowingIt) {
    const std::string odd = "short-Zq9";
    Setting("publisherApiSecret", odd);
    // Capture starts before the first signing call because the secret is read, and its length
    // reported, only then. Setting has just dropped any copy read earlier.
    LogCapture log;
    // A secret of the wrong length still signs; the warning does not stop the token from being
    // made.
    EXPECT_EQ(VornixApiHelpers::CreateToken("abc").size(), 43u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "publisherApiSecret"), 1u) << log.All();
    EXPECT_EQ(log.All().find(odd), std::string::npos) << log.All();
    // Read once: no second warning.
    VornixApiHelpers::GetBitString();
    EXPECT_EQ(log.lines().size(), 1u) << log.All();
}

TEST_F(SigningSettings, SecretNeverReachesTheLogOrTheJournal) {
    Setting("publisherApiHost", "http://127.0.0.1");
    Setting("publisherApiPort", ScriptedServer::ClosedPort());  // the post fails and is logged
    LogCapture log;
    VornixApiAnalytics::NewEvent("ga_design", "Interstitial;Show");
    // The post fails some time after NewEvent returns, so frames are run until its error is in the
    // log. Searching earlier would miss that message.
    ASSERT_TRUE(TickUntil([&] { return log.Count(LogLevel::Error, "Tracking post") > 0; }))
        << log.All();
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos);
    // Makes sure that the event was journaled, since searching an empty journal would prove
    // nothing.
    ASSERT_EQ(TrackingEntries().size(), 1u);
    // Dumping all entries to one text covers every field, nested ones included.
    EXPECT_EQ(nlohmann::json(Journal::Entries()).dump().find(kSecret), std::string::npos);
}

}  // namespace
}  // namespace quill::test
