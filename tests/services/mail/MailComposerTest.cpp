/*
 * Checks the text that MailComposer builds for a mail: a subject that stays on one header line, CR
 * LF line ends in the body, the date format, and which addresses count as plain. Compose takes the
 * time as an argument, so passing 0 makes its result repeatable. The tests split the composed text
 * at the first blank line, which separates headers from body.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "services/mail/MailComposer.h"

namespace quill::test {
namespace {

// What a player typed, and the complete subject value expected once it is placed inside "Feedback
// Mail (...)".
struct HeaderCase {
    std::string typed, sent;
};
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class SubjectLine : public ::testing::TestWithParam<HeaderCase> {};

// A typed address inside the subject can never end the header line.
TEST_P(SubjectLine, StaysOneLine) {
    const HeaderCase& c = GetParam();
    EXPECT_EQ(MailComposer::EncodeSubject("Feedback Mail (" + c.typed + ")"), c.sent);
    MailMessage m{"a@b.test", "c@d.test", "Feedback Mail (" + c.typed + ")", "x\n"};
    const std::string wire = MailComposer::Compose(m, 0);
    // The + 2 keeps the CR LF that ends the last header, so counting line ends gives the number of
    // headers.
    const std::string headers = wire.substr(0, wire.find("\r\n\r\n") + 2);
    size_t lines = 0;
    for (size_t at = headers.find("\r\n"); at != std::string::npos;
         at = headers.find("\r\n", at + 2))
        ++lines;
    // A line break that survived in the subject would add a line and make this 8 or more.
    EXPECT_EQ(lines, 7u) << headers;
    // The line ends on both sides make this match the whole Subject line and not just a part of
    // it.
    EXPECT_NE(headers.find("\r\nSubject: " + c.sent + "\r\n"), std::string::npos) << headers;
}

// CR and LF are each replaced by one blank, so "\r\n" becomes two blanks and "\r\n\r\n" four. A
// tab is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectLine,
    ::testing::Values(HeaderCase{"player@mail.test", "Feedback Mail (player@mail.test)"},
                      HeaderCase{"p@m.test\r\nBcc: all@list.test",
                                 "Feedback Mail (p@m.test  Bcc: all@list.test)"},
                      HeaderCase{"p@m.test\nBcc: all@list.test",
                                 "Feedback Mail (p@m.test Bcc: all@list.test)"},
                      HeaderCase{"p@m.test\rX-Evil: 1", "Feedback Mail (p@m.test X-Evil: 1)"},
                      HeaderCase{"\r\n\r\nbody", "Feedback Mail (    body)"},
                      HeaderCase{"tab\there", "Feedback Mail (tab\there)"},
                      // Outside ASCII: one encoded word (the bytes of the line, Base64).
                      HeaderCase{"caf\xc3\xa9@mail.test",
                                 "=?UTF-8?B?RmVlZGJhY2sgTWFpbCAoY2Fmw6lAbWFpbC50ZXN0KQ==?="}));

// A lone CR, a lone LF and a CR LF pair each count as one line end. "a\rb\n\n" has three and gets
// three CR LF. A body without a final line end gets none added, and an empty one stays empty.
TEST(MailComposer, BodyLinesEndInCrLfWhateverTheyEndedIn) {
    const struct {
        std::string body, sent;
    } rows[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\n\n", "a\r\nb\r\n\r\n"},
        {"", ""},
    };
    for (const auto& r : rows) {
        const std::string wire = MailComposer::Compose({"a@b.test", "c@d.test", "s", r.body}, 0);
        EXPECT_EQ(wire.substr(wire.find("\r\n\r\n") + 4), r.sent);
    }
}

TEST(MailComposer, DateIsRfc5322InUtc) {
    EXPECT_EQ(MailComposer::DateText(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    // 1798000000 is 20810 whole days and 16000 seconds after the epoch, and 16000 seconds are
    // 04:26:40.
    EXPECT_EQ(MailComposer::DateText(1798000000), "Wed, 23 Dec 2026 04:26:40 +0000");
}

// Plain means one @ with text on both sides, and no blanks, angle brackets, line breaks or bytes
// outside ASCII.
TEST(MailComposer, PlainAddresses) {
    const struct {
        std::string address;
        bool plain;
    } rows[] = {
        {"a@b.test", true},
        {"first.last+tag@x.test", true},
        {"", false},
        {"a", false},
        {"@b.test", false},
        {"a@", false},
        {"a@@b.test", false},
        {"a b@c.test", false},
        {"<a@b.test>", false},
        {"a@b.test\r\n", false},
        {"caf\xc3\xa9@b.test", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(MailComposer::IsPlainAddress(r.address), r.plain) << r.address;
}

}  // namespace
}  // namespace quill::test
