/*
 * Parses an ISO-style date, with optional time and offset, into a UTC time point. A single
 * position moves left to right through the text; the helpers advance it only on success, and a
 * required part that is missing or out of range ends the parse with nothing. Text without an
 * offset is read as UTC.
 */
#include "kit/analytics/IsoTime.h"

#include <cctype>

namespace quill {

namespace {

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, int n, int& out) {
    // Checked up front so the loop cannot run past the end of the view.
    if (pos + size_t(n) > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + size_t(i)];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        // "2024" builds up as 2, 20, 202, 2024.
        out = out * 10 + (c - '0');
    }
    pos += size_t(n);
    return true;
}

// A mismatch consumes nothing, which lets the caller use this to test for optional separators.
bool Take(std::string_view s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

std::optional<IsoTime::TimePoint> IsoTime::ParseUtc(std::string_view s) {
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0;
    if (!Digits(s, pos, 4, y) || !Take(s, pos, '-') || !Digits(s, pos, 2, mo) ||
        !Take(s, pos, '-') || !Digits(s, pos, 2, d))
        return std::nullopt;
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // Rejects dates the calendar lacks, such as month 13 or 30 February.
    if (!date.ok()) return std::nullopt;

    // A date alone keeps these zeros and means midnight.
    int h = 0, mi = 0, sec = 0;
    milliseconds fraction{0};
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
        ++pos;
        if (!Digits(s, pos, 2, h) || !Take(s, pos, ':') || !Digits(s, pos, 2, mi))
            return std::nullopt;
        if (Take(s, pos, ':')) {
            if (!Digits(s, pos, 2, sec)) return std::nullopt;
            if (Take(s, pos, '.') || Take(s, pos, ',')) {
                // Any number of digits; milliseconds are kept.
                int scale = 100, digits = 0;
                while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
                    // ".1239" adds 100, 20 and 3; the scale is then 0, so the 9 adds nothing and
                    // the result is cut to 123 ms, not rounded.
                    fraction += milliseconds((s[pos] - '0') * scale);
                    scale /= 10;
                    ++pos;
                    ++digits;
                }
                if (digits == 0) return std::nullopt;
            }
        }
        // 24:00:00 is the end of the day; a leap second 60 is not accepted.
        if (h > 24 || mi > 59 || sec > 59 || (h == 24 && (mi || sec || fraction.count())))
            return std::nullopt;
    }

    minutes offset{0};
    if (pos < s.size()) {
        if (s[pos] == 'Z' || s[pos] == 'z') {
            ++pos;
        } else if (s[pos] == '+' || s[pos] == '-') {
            const int sign = s[pos] == '-' ? -1 : 1;
            ++pos;
            int oh = 0, om = 0;
            if (!Digits(s, pos, 2, oh)) return std::nullopt;
            // Offsets may read "+05:30", "+0530" or "+05"; after a colon the minutes are required.
            if (Take(s, pos, ':')) {
                if (!Digits(s, pos, 2, om)) return std::nullopt;
            } else if (pos < s.size()) {
                if (!Digits(s, pos, 2, om)) return std::nullopt;
            }
            if (oh > 23 || om > 59) return std::nullopt;
            // The sign covers hours and minutes together: "-05:30" is -330 minutes. So 10:00 at
            // +05:30 becomes 04:30 UTC, and 10:00 at -05:30 becomes 15:30.
            offset = sign * (hours(oh) + minutes(om));
        } else {
            return std::nullopt;
        }
    }
    // Leftover characters, as in "2024-05-01Zx", make the whole text invalid.
    if (pos != s.size()) return std::nullopt;

    // Local time minus its offset from UTC is UTC.
    return sys_days(date) + hours(h) + minutes(mi) + seconds(sec) + fraction - offset;
}

}  // namespace quill
