/*
 * Checks the conversion of floats to text and back with two tables of cases. The first compares
 * the written text and, for finite values, parses it again to get the same float, so the text has
 * to be both short and exact. The second gives the parser texts it must accept and texts it must
 * refuse. The PrintTo overloads make GoogleTest show a failing case by its text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "kit/analytics/NumberText.h"

namespace quill::test {
namespace {

struct FloatCase {
    float value;
    std::string text;
};
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.text;
}

class FloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, IsShortestAndReadsBack) {
    EXPECT_EQ(NumberText::Float(GetParam().value), GetParam().text);
    // Infinities are compared as text only. A zero read back matches with either sign, since -0.0f
    // == 0.0f, so the text comparison above is what tells "-0" from "0".
    if (std::isfinite(GetParam().value)) {
        EXPECT_EQ(NumberText::ParseFloat(GetParam().text), GetParam().value);
    }
}

// The rows sit on both sides of the switch to exponents: 1234567 keeps plain digits while 1e7
// becomes "1E+07", and 0.0001 stays plain while 1e-5 becomes "1E-05". The exponent has a sign and
// at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatText,
    ::testing::Values(FloatCase{0.0f, "0"}, FloatCase{-0.0f, "-0"}, FloatCase{1.0f, "1"},
                      FloatCase{-2.0f, "-2"}, FloatCase{1.5f, "1.5"}, FloatCase{0.1f, "0.1"},
                      FloatCase{100.0f, "100"}, FloatCase{123.25f, "123.25"},
                      FloatCase{1234567.0f, "1234567"}, FloatCase{1e7f, "1E+07"},
                      FloatCase{1.5e7f, "1.5E+07"}, FloatCase{3e38f, "3E+38"},
                      FloatCase{0.0001f, "0.0001"}, FloatCase{0.00012f, "0.00012"},
                      FloatCase{1e-5f, "1E-05"}, FloatCase{-2.5e-10f, "-2.5E-10"},
                      FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                      FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

TEST(FloatText, NaN) {
    // NaN is unequal even to itself, so only its text can be compared.
    EXPECT_EQ(NumberText::Float(std::nanf("")), "NaN");
}

struct NumberCase {
    std::string text;
    // No value means that the parser must refuse the text.
    std::optional<float> value;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class FloatParse : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FloatParse, WholeTextOrNothing) {
    EXPECT_EQ(NumberText::ParseFloat(GetParam().text), GetParam().value);
}

// Outer spaces, a leading plus and a missing integer part are accepted. A valid start is not
// enough: "12abc", "1.2.3" and "1e" give nothing instead of 12, 1.2 or 1, and a comma is no
// decimal point.
INSTANTIATE_TEST_SUITE_P(
    Texts, FloatParse,
    ::testing::Values(NumberCase{"0", 0.0f}, NumberCase{"12", 12.0f}, NumberCase{"-3.5", -3.5f},
                      NumberCase{"+4", 4.0f}, NumberCase{" 7 ", 7.0f}, NumberCase{".5", 0.5f},
                      NumberCase{"2e3", 2000.0f}, NumberCase{"1E-2", 0.01f},
                      NumberCase{"", std::nullopt}, NumberCase{"  ", std::nullopt},
                      NumberCase{"succeeded", std::nullopt}, NumberCase{"Dismissed", std::nullopt},
                      NumberCase{"12abc", std::nullopt}, NumberCase{"1.2.3", std::nullopt},
                      NumberCase{"1,5", std::nullopt}, NumberCase{"inf", std::nullopt},
                      NumberCase{"nan", std::nullopt}, NumberCase{"--1", std::nullopt},
                      NumberCase{"+-1", std::nullopt}, NumberCase{"1e", std::nullopt}));

}  // namespace
}  // namespace quill::test
