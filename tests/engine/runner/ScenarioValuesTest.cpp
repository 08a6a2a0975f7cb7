/*
 * Pins down how scenario values are compared. One table feeds pairs of JSON values to
 * ScenarioValuesEqual, a second feeds expectations to JsonContainsAll against one fixed entry, and
 * each row is run as its own test that checks the verdict and, on a mismatch, the text explaining
 * it. The explanation is part of the contract: it has to quote the values and, for nested data,
 * lead to the spot that differs. A last test covers entries that are not JSON objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runner/ScenarioValues.h"

namespace quill {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

struct EqualCase {
    json expected;
    json actual;
    bool equal;
    std::string why;  // fragment of the mismatch text
    // GoogleTest finds this overload by argument-dependent lookup and uses it to show the row when
    // a test fails.
    friend void PrintTo(const EqualCase& c, std::ostream* os) {
        *os << c.expected << " vs " << c.actual;
    }
};

class ValuesEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(ValuesEqual, ComparesAndExplains) {
    const EqualCase& c = GetParam();
    // The marker proves that a successful comparison leaves the caller's text alone; clearing it
    // on success would fail the check below.
    std::string why = "untouched";
    EXPECT_EQ(ScenarioValuesEqual(c.expected, c.actual, &why), c.equal)
        << c.expected << " vs " << c.actual;
    if (c.equal) {
        EXPECT_EQ(why, "untouched");
    } else {
        // The text quotes both outer values in full even when the difference lies deeper. For
        // {"a":{"b":[0,1]}} against {"a":{"b":[0,2]}} it holds both dumps and also "(at a.b[1]:
        // expected 1, got 2)".
        EXPECT_THAT(why, HasSubstr("expected " + c.expected.dump() + ", got " + c.actual.dump()));
        EXPECT_THAT(why, HasSubstr(c.why));
    }
}

// Fractions compare with an absolute tolerance: -0.00004 and 0.00004 are 0.00008 apart and match,
// while 1 and 1.0002 are 0.0002 apart and do not. Integers must not go through double, which would
// round 9007199254740993 to 9007199254740992, nor through a plain cast, since -1 and
// 18446744073709551615 share the same 64 bits. Kinds never convert in these rows: true is not 1,
// "1" is not 1, null is not 0. The tolerance also reaches inside arrays and objects, and key order
// is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, ValuesEqual,
    ::testing::Values(
        EqualCase{1, 1.00005, true, ""}, EqualCase{1, 1.0002, false, ""},
        EqualCase{json::parse("100"), json(int64_t{100}), true, ""},  // unsigned vs signed
        EqualCase{-3, -3.0, true, ""}, EqualCase{0.3, 0.1 + 0.2, true, ""},
        EqualCase{-0.00004, 0.00004, true, ""}, EqualCase{-0.0001, 0.0001, false, ""},
        // Whole numbers compare exactly, even past double precision.
        EqualCase{json::parse("9007199254740993"), json::parse("9007199254740992"), false, ""},
        EqualCase{json::parse("18446744073709551615"), json(int64_t{-1}), false, ""},
        EqualCase{true, true, true, ""}, EqualCase{false, true, false, ""},
        EqualCase{true, 1, false, ""}, EqualCase{0, false, false, ""},
        EqualCase{"$100", "$100", true, ""}, EqualCase{"$100", "$100 ", false, ""},
        EqualCase{"1", 1, false, ""}, EqualCase{nullptr, nullptr, true, ""},
        EqualCase{nullptr, 0, false, ""}, EqualCase{nullptr, "", false, ""},
        EqualCase{json::array({1, 2, 3}), json::array({1.0, 2.00001, 3}), true, ""},
        EqualCase{json::array({1, 2, 3}), json::array({1, 2, 4}), false,
                  "(at [2]: expected 3, got 4)"},
        EqualCase{json::array({1, 2}), json::array({1, 2, 3}), false, "expected 2 elements, got 3"},
        EqualCase{json::array({1, 2}), json::object(), false, ""},
        EqualCase{json::parse(R"({"a": 1, "b": [1, 2]})"),
                  json::parse(R"({"b": [1, 2.00001], "a": 1})"), true, ""},
        EqualCase{json::parse(R"({"a": {"b": [0, 1]}})"), json::parse(R"({"a": {"b": [0, 2]}})"),
                  false, "(at a.b[1]: expected 1, got 2)"},
        EqualCase{json::parse(R"({"a": 1})"), json::parse(R"({"a": 1, "b": 2})"), false,
                  "(at b: not expected)"},
        EqualCase{json::parse(R"({"a": 1, "b": 2})"), json::parse(R"({"a": 1})"), false,
                  "(at b: missing)"}));

struct ContainsCase {
    json expected;
    bool contained;
    std::string why;
    friend void PrintTo(const ContainsCase& c, std::ostream* os) { *os << c.expected; }
};

class ContainsAll : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(ContainsAll, MatchesSubsetOfEntry) {
    const json entry =
        json::parse(R"({"service": "tracking", "call": "post", "evt": "level_start", "value": 3})");
    const ContainsCase& c = GetParam();
    std::string why;
    EXPECT_EQ(JsonContainsAll(entry, c.expected, &why), c.contained) << c.expected;
    if (!c.contained) {
        EXPECT_THAT(why, HasSubstr(c.why));
    }
}

// An empty object asks for nothing and so matches. Numbers keep the tolerance, so 3.00001 matches
// the entry's 3, but the text "3" does not.
INSTANTIATE_TEST_SUITE_P(
    Table, ContainsAll,
    ::testing::Values(
        ContainsCase{json::parse(R"({"service": "tracking"})"), true, ""},
        ContainsCase{json::parse(R"({"evt": "level_start", "value": 3.00001})"), true, ""},
        ContainsCase{json::object(), true, ""},
        ContainsCase{json::parse(R"({"service": "tracking", "value": 4})"), false,
                     "\"value\": expected 4, got 3"},
        ContainsCase{json::parse(R"({"url": "x"})"), false, "\"url\" missing"},
        ContainsCase{json::parse(R"({"value": "3"})"), false, "\"value\": expected \"3\", got 3"},
        ContainsCase{json::array({1}), false, "expected objects"}));

// Even the empty expectation, which the table finds in an object entry, fails here because the
// entry is an array. Both calls also leave out the text pointer, so it has to stay optional.
TEST(ContainsAllEntry, NonObjectEntryNeverMatches) {
    EXPECT_FALSE(JsonContainsAll(json::array(), json::object()));
    EXPECT_FALSE(JsonContainsAll(json("tracking"), json::parse(R"({"service": "tracking"})")));
}

}  // namespace
}  // namespace quill
