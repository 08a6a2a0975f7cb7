// A/B-test end times as the API writes them, read as instants in UTC.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "kit/analytics/IsoTime.h"

namespace quill::test {
namespace {

using namespace std::chrono;

struct TimeCase {
    const char* text;
    std::optional<int64_t> unixMs;  // nothing: not readable
};

// GoogleTest finds this overload by argument type and shows the text in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// 2030-01-01T08:00:00Z
constexpr int64_t k8 = 1893484800000;

// An offset is subtracted from the written time: 03:30 with -04:30 is 08:00 UTC, and 23:00 on 31
// December with -09:00 is 08:00 the next day. Fractions are cut to milliseconds, so .1234567 adds
// 123. Hour 24 means the following midnight, 16 hours after k8. The rows without a value cover
// impossible dates and hours, stray characters and missing digits.
const TimeCase kTimes[] = {
    {"2030-01-01T08:00:00Z", k8},
    {"2030-01-01T08:00:00z", k8},
    {"2030-01-01T10:00:00+02:00", k8},
    {"2030-01-01T10:00:00+0200", k8},
    {"2030-01-01T10:00:00+02", k8},
    {"2030-01-01T03:30:00-04:30", k8},
    {"2029-12-31T23:00:00-09:00", k8},
    {"2030-01-01T08:00:00", k8},  // no designator: UTC
    {"2030-01-01 08:00:00Z", k8},
    {"2030-01-01T08:00Z", k8},
    {"2030-01-01T08:00:00.250Z", k8 + 250},
    {"2030-01-01T08:00:00.1234567+00:00", k8 + 123},
    {"2030-01-01", k8 - 8 * 3600'000},
    {"2030-01-01T24:00:00Z", k8 + 16 * 3600'000},
    {"", std::nullopt},
    {"tomorrow", std::nullopt},
    {"2030-02-30T08:00:00Z", std::nullopt},
    {"2030-01-01T25:00:00Z", std::nullopt},
    {"2030-01-01T08:00:00+25:00", std::nullopt},
    {"2030-01-01T08:00:00 Z", std::nullopt},
    {"2030-01-01T08:00:00Zjunk", std::nullopt},
    {"2030-1-1T08:00:00Z", std::nullopt},
    {"2030-01-01T08:00:00.Z", std::nullopt},
};

class IsoTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(IsoTimes, ReadAsThisInstant) {
    const TimeCase& c = GetParam();
    const auto got = IsoTime::ParseUtc(c.text);
    // Stops here on a mismatch, so both sides hold a value whenever the comparison below runs.
    ASSERT_EQ(got.has_value(), c.unixMs.has_value());
    if (got) {
        // Compares raw tick counts, so the parsed instant has to be in milliseconds like the
        // table.
        EXPECT_EQ(got->time_since_epoch().count(), *c.unixMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IsoTimes, ::testing::ValuesIn(kTimes));

}  // namespace
}  // namespace quill::test
