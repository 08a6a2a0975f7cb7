/*
 * Turns launch times into fixed UTC text and reads them back, along with the local-time text of
 * older builds. Both parsers walk a string_view from the front with small helpers that remove what
 * they match, so each step begins where the last one stopped. They end in Compose, which checks
 * the ranges and builds the time; ParseLegacy then takes off the offset. A mismatch gives nullopt,
 * not an exception.
 */
#include "kit/ads/LaunchDates.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace quill {

namespace {

using namespace std::chrono;

// Reads the digits at the front of `s` (at most `maxDigits`), advancing it.
std::optional<int> TakeNumber(std::string_view& s, size_t maxDigits) {
    // Callers ask for at most four digits, so v stays below 10000 and cannot overflow; digits
    // beyond maxDigits are left in `s`.
    size_t n = 0;
    int v = 0;
    while (n < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[n]))) {
        v = v * 10 + (s[n] - '0');
        ++n;
    }
    if (n == 0) return std::nullopt;
    s.remove_prefix(n);
    return v;
}

bool Take(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

void SkipSpaces(std::string_view& s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// ymd.ok() knows month lengths and leap years, so 30 February is refused; so is a leap second, 60.
std::optional<sys_seconds> Compose(int y, int mo, int d, int h, int mi, int s) {
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return sys_seconds(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s);
}

struct DateFields {
    int year = 0, month = 0, day = 0;
};

// "2024-03-05", "05.03.2024", "3/5/24", ...: the day-month order comes from the separator
// ('.' is always day first) or from a number above 12; equal numbers need no order.
std::optional<DateFields> ParseLegacyDate(std::string_view& s) {
    const size_t start = s.size();
    auto a = TakeNumber(s, 4);
    if (!a || s.empty()) return std::nullopt;
    const size_t aDigits = start - s.size();
    const char sep = s.front();
    if (sep != '/' && sep != '.' && sep != '-') return std::nullopt;
    s.remove_prefix(1);
    auto b = TakeNumber(s, 2);
    // The second separator must equal the first: "3/5-2024" is no date.
    if (!b || !Take(s, sep)) return std::nullopt;
    const size_t beforeC = s.size();
    auto c = TakeNumber(s, 4);
    if (!c) return std::nullopt;
    const size_t cDigits = beforeC - s.size();

    if (aDigits == 4) return DateFields{*a, *b, *c};
    if (aDigits > 2 || (cDigits != 4 && cDigits != 2)) return std::nullopt;
    // A two-digit year counts from 2000: 24 becomes 2024.
    const int y = cDigits == 2 ? 2000 + *c : *c;
    if (sep == '.' || *a > 12) return DateFields{y, *b, *a};
    // "3/25/2024" is 25 March, and "5/5/2024" reads the same either way.
    if (*b > 12 || *a == *b) return DateFields{y, *a, *b};
    return std::nullopt;
}

}  // namespace

std::string LaunchDates::Format(TimePoint t) {
    // floor, unlike a truncating cast, keeps t - d between 0 and 24 hours for times before 1970
    // too.
    const sys_days d = floor<days>(t);
    const year_month_day ymd{d};
    const hh_mm_ss hms{t - d};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return buf;
}

std::optional<LaunchDates::TimePoint> LaunchDates::ParseStored(const std::string& text) {
    // Exactly "yyyy-MM-ddTHH:mm:ssZ".
    if (text.size() != 20) return std::nullopt;
    std::string_view s(text);
    // TakeNumber accepts fewer digits than asked, so the count is checked here: "2024-3-05" fails
    // at the month.
    auto field = [&](size_t digits, char after) -> std::optional<int> {
        const size_t before = s.size();
        auto v = TakeNumber(s, digits);
        if (!v || before - s.size() != digits || !Take(s, after)) return std::nullopt;
        return v;
    };
    // The initializers run left to right, each taking its field off `s`; after a failure the later
    // ones may read the wrong digits, but the test below refuses the whole.
    auto y = field(4, '-'), mo = field(2, '-'), d = field(2, 'T'), h = field(2, ':'),
         mi = field(2, ':'), sec = field(2, 'Z');
    if (!y || !mo || !d || !h || !mi || !sec || !s.empty()) return std::nullopt;
    return Compose(*y, *mo, *d, *h, *mi, *sec);
}

std::optional<LaunchDates::TimePoint> LaunchDates::ParseLegacy(const std::string& text,
                                                               std::chrono::seconds utcOffset) {
    std::string_view s(text);
    SkipSpaces(s);
    auto date = ParseLegacyDate(s);
    if (!date) return std::nullopt;
    if (!Take(s, 'T')) {
        if (s.empty() || !std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
        SkipSpaces(s);
    }
    auto h = TakeNumber(s, 2);
    if (!h || !Take(s, ':')) return std::nullopt;
    auto mi = TakeNumber(s, 2);
    if (!mi) return std::nullopt;
    int sec = 0;
    if (Take(s, ':')) {
        auto v = TakeNumber(s, 2);
        if (!v) return std::nullopt;
        sec = *v;
    }
    SkipSpaces(s);
    int hour = *h;
    if (!s.empty()) {
        std::string_view rest = s;
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
            rest.remove_suffix(1);
        const bool am = EqualsNoCase(rest, "AM") || EqualsNoCase(rest, "a.m.");
        const bool pm = EqualsNoCase(rest, "PM") || EqualsNoCase(rest, "p.m.");
        if ((!am && !pm) || hour < 1 || hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Without AM/PM the hour arrives here unchecked; Compose refuses 24 and up.
    auto local = Compose(date->year, date->month, date->day, hour, *mi, sec);
    if (!local) return std::nullopt;
    // Local time is UTC plus the offset: 14:03:05 at +3600 s is 13:03:05 UTC.
    return *local - utcOffset;
}

int LaunchDates::WholeDays(TimePoint from, TimePoint to) {
    // 47 hours count as 1 day, and 23 hours backwards as 0.
    return int(duration_cast<days>(to - from).count());
}

}  // namespace quill
