/*
 * Checks digests, Base64 and the folding of UTF-8 to ASCII against fixed input and output pairs.
 * The larger tables are parameterized suites: a case struct holds input and expected text, a
 * TEST_P body runs once for each case, and a PrintTo overload names the case in a failure report.
 * Smaller tables are loops inside one test. The tests share no state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/net/AsciiText.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"

namespace quill::test {
namespace {

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// Takes ints so that values above 0x7f can be listed without a narrowing error. Zero bytes are
// kept too, where a string built from a plain literal would end at the first one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(char(v));
    return s;
}

// ---- MD5: the test suite of RFC 1321 ----

struct Md5Case {
    std::string input, hex;
};
// GoogleTest finds this overload by argument-dependent lookup. Input is cut to 20 characters to
// keep the test listing short.
void PrintTo(const Md5Case& c, std::ostream* os) {
    *os << '"' << c.input.substr(0, 20) << '"';
}

class Md5Vectors : public ::testing::TestWithParam<Md5Case> {};

TEST_P(Md5Vectors, MatchesRfc1321) {
    EXPECT_EQ(Digest::Md5Hex(GetParam().input), GetParam().hex);
    // The one-step and the two-step route to the hex text have to agree.
    EXPECT_EQ(Digest::Hex(Digest::Md5(GetParam().input)), GetParam().hex);
}

// The lengths matter. MD5 works on 64-byte blocks and appends a marker byte and an 8-byte length:
// 62 + 1 + 8 = 71, so the 62-character input needs a second block just for padding. The
// 80-character input fills one block and runs into the next.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Vectors,
    ::testing::Values(
        Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
        Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
        Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
        Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                "d174ab98d277d9f5a5611c2c9f419d9f"},
        Md5Case{"1234567890123456789012345678901234567890123456789012345678901234567890123456"
                "7890",
                "57edf4a22be3c955ac49da2e2107b67a"}));

// ---- HMAC-SHA256: the test cases of RFC 4231 ----

struct HmacCase {
    const char* name;
    std::string key, data, hex;  // case 5 gives only the first 128 bits
};
void PrintTo(const HmacCase& c, std::ostream* os) {
    *os << c.name;
}

class HmacVectors : public ::testing::TestWithParam<HmacCase> {};

TEST_P(HmacVectors, MatchesRfc4231) {
    const HmacCase& c = GetParam();
    const std::string mac = Digest::Hex(Digest::HmacSha256(c.key, c.data));
    // The comparison below covers just as many digits as the case lists, 32 of 64 for case5, so
    // the full length is checked separately.
    ASSERT_EQ(mac.size(), 64u);
    EXPECT_EQ(mac.substr(0, c.hex.size()), c.hex);
}

// Builds the 25 key bytes 0x01 to 0x19.
std::string Rfc4231Key4() {
    std::string k;
    for (int i = 1; i <= 25; ++i) k.push_back(char(i));
    return k;
}

// SHA-256 has a 64-byte block. The 20-byte keys fit and are padded with zeros, while the 131-byte
// keys are hashed down before use, so both key paths run.
INSTANTIATE_TEST_SUITE_P(
    Rfc4231, HmacVectors,
    ::testing::Values(
        HmacCase{"case1", Repeat('\x0b', 20), "Hi There",
                 "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        HmacCase{"case2", "Jefe", "what do ya want for nothing?",
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        HmacCase{"case3", Repeat('\xaa', 20), Repeat('\xdd', 50),
                 "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        HmacCase{"case4", Rfc4231Key4(), Repeat('\xcd', 50),
                 "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        HmacCase{"case5", Repeat('\x0c', 20), "Test With Truncation",
                 "a3b6167473100ee06e0c796c2955552b"},
        HmacCase{"case6", Repeat('\xaa', 131),
                 "Test Using Larger Than Block-Size Key - Hash Key First",
                 "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        HmacCase{"case7", Repeat('\xaa', 131),
                 "This is a test using a larger than block-size key and a larger than "
                 "block-size data. The key needs to be hashed before being used by the HMAC "
                 "algorithm.",
                 "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        // An absent signing secret counts as the empty key.
        HmacCase{"emptyKey", "", "",
                 "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"}));

TEST(DigestTest, Sha256OfAbcMatchesFips180) {
    EXPECT_EQ(Digest::Hex(Digest::Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DigestTest, SameSecretComparesWholeTexts) {
    struct Row {
        const char *a, *b;
        bool same;
    };
    // "toke" is a prefix of "token": comparing just the shorter length would accept it. The empty
    // rows show that two empty texts match, but an empty text matches nothing longer.
    for (const Row& r : std::vector<Row>{{"token", "token", true},
                                         {"token", "tokem", false},
                                         {"token", "toke", false},
                                         {"", "", true},
                                         {"", "x", false}})
        EXPECT_EQ(Digest::SameSecret(r.a, r.b), r.same) << r.a << " vs " << r.b;
}

// ---- Base64: RFC 4648 ----

struct Base64Case {
    // The two texts differ just in the symbols for the values 62 and 63: '+' and '/' against '-'
    // and '_'.
    std::string bytes, standard, urlSafe;
};
void PrintTo(const Base64Case& c, std::ostream* os) {
    *os << c.standard;
}

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodesAndDecodesBothAlphabets) {
    const Base64Case& c = GetParam();
    EXPECT_EQ(Base64::Encode(c.bytes), c.standard);
    EXPECT_EQ(Base64::Encode(c.bytes, Base64::Alphabet::UrlSafe), c.urlSafe);
    EXPECT_EQ(Base64::Decode(c.standard), c.bytes);
    EXPECT_EQ(Base64::Decode(c.urlSafe, Base64::Alphabet::UrlSafe), c.bytes);

    // Derives the third form from the second by stripping the padding, so "Zg==" becomes "Zg".
    std::string unpadded = c.urlSafe;
    while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
    EXPECT_EQ(Base64::Encode(c.bytes, Base64::Alphabet::UrlSafe, false), unpadded);
    // Padding is optional when decoding the URL-safe alphabet: the same bytes come back from
    // "Zg==" above and from "Zg" here.
    EXPECT_EQ(Base64::Decode(unpadded, Base64::Alphabet::UrlSafe), c.bytes);
}

// Inputs of one to six bytes cover each remainder modulo 3. The bytes fb ff split into the six-bit
// values 62, 63 and 60, the last filled up with two zero bits, which gives "+/8=" or "-_8=". The
// zero bytes show that length is taken from the string and not from a terminator.
INSTANTIATE_TEST_SUITE_P(
    Rfc4648, Base64Vectors,
    ::testing::Values(Base64Case{"", "", ""}, Base64Case{"f", "Zg==", "Zg=="},
                      Base64Case{"fo", "Zm8=", "Zm8="}, Base64Case{"foo", "Zm9v", "Zm9v"},
                      Base64Case{"foob", "Zm9vYg==", "Zm9vYg=="},
                      Base64Case{"fooba", "Zm9vYmE=", "Zm9vYmE="},
                      Base64Case{"foobar", "Zm9vYmFy", "Zm9vYmFy"},
                      Base64Case{Bytes({0xfb, 0xff}), "+/8=", "-_8="},
                      Base64Case{Bytes({0xfb, 0xef, 0xbe}), "++++", "----"},
                      Base64Case{Bytes({0xff, 0xff, 0xff}), "////", "____"},
                      Base64Case{Bytes({0, 0, 0, 0}), "AAAAAA==", "AAAAAA=="}));

TEST(Base64Test, RejectsWhatNoEncoderWrites) {
    struct Row {
        const char* text;
        Base64::Alphabet alphabet;
    };
    const auto S = Base64::Alphabet::Standard;
    const auto U = Base64::Alphabet::UrlSafe;
    // The rows hold a foreign symbol, a space, a lone symbol that carries 6 bits and so no whole
    // byte, too much or misplaced padding, and symbols of the other alphabet. Decode answers each
    // with nullopt, which stays distinct from the empty string that "" decodes to.
    for (const Row& r : std::vector<Row>{{"Zm9v!", S},
                                         {"Zm 9v", S},
                                         {"Z", S},
                                         {"Zm9vY", S},
                                         {"Zg===", S},
                                         {"Z=g=", S},
                                         {"Zm8==", S},
                                         {"-_8=", S},
                                         {"+/8=", U}})
        EXPECT_EQ(Base64::Decode(r.text, r.alphabet), std::nullopt) << r.text;
}

TEST(Base64Test, SignatureDigestIsFortyFourCharactersEndingInPadding) {
    // 32 bytes: the token cut to 43 characters drops only this padding.
    const std::string text = Base64::Encode(Digest::HmacSha256("k", "m"));
    // 32 bytes are ten groups of three plus two bytes, so eleven groups of four symbols with one
    // '=' at the end. The assertion stops the test before text[42] could be read out of range.
    ASSERT_EQ(text.size(), 44u);
    EXPECT_EQ(text.back(), '=');
    EXPECT_NE(text[42], '=');
}

// ---- ASCII bytes of a UTF-8 text ----

struct AsciiCase {
    const char* name;
    std::string utf8, ascii;
};
void PrintTo(const AsciiCase& c, std::ostream* os) {
    *os << c.name;
}

class AsciiFold : public ::testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiFold, ReplacesEachCharacterOutsideAscii) {
    EXPECT_EQ(AsciiText::FromUtf8(GetParam().utf8), GetParam().ascii);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiFold,
    ::testing::Values(AsciiCase{"plain", "{\"evt\":\"ga_user\"}", "{\"evt\":\"ga_user\"}"},
                      AsciiCase{"empty", "", ""}, AsciiCase{"twoByte", "caf\xc3\xa9", "caf?"},
                      AsciiCase{"threeByte",
                                "a\xe2\x82\xac"
                                "b",
                                "a?b"},
                      AsciiCase{"fourByte", "\xf0\x9f\x98\x80!", "?!"},
                      AsciiCase{"strayByte", "x\xffy", "x?y"},
                      AsciiCase{"cutShort", "\xe2\x82", "??"},
                      AsciiCase{"overlong", "\xc0\xaf", "??"},
                      AsciiCase{"surrogate", "\xed\xa0\x80", "???"},
                      AsciiCase{"control", std::string("a\0b", 3), std::string("a\0b", 3)}));

}  // namespace
}  // namespace quill::test
