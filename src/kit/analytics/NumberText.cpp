/*
 * Converts floats to text and back the same way under every locale. Formatting takes the shortest
 * round-trip digits from std::to_chars and places the point or exponent itself; parsing trims and
 * filters the text before std::from_chars reads it. The words written for NaN and infinity are
 * refused on reading.
 */
#include "kit/analytics/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quill {

std::string NumberText::Float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // Shortest digits and their exponent, then laid out the way the services print them.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    // 1500 arrives as "1.5e+03": the exponent is 3 and the digits collected below are "15".
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    bool negative = false;
    for (size_t i = 0; i < e; ++i) {
        if (sci[i] == '-')
            negative = true;
        else if (sci[i] != '.')
            digits.push_back(sci[i]);
    }
    std::string out = negative ? "-" : "";
    if (exponent >= 7 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int a = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (exponent < 0) {
        // 0.00015 has digits "15" and exponent -4, so three zeros follow the point.
        out += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        // Exponent 3 puts four digits before the point: "15" is padded to "1500", "12345" becomes
        // "1234.5".
        const size_t whole = size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // from_chars takes no leading plus, so it is dropped here; "+-1" must fail instead of reading
    // as -1.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    // from_chars takes no "inf"/"nan" words here: only digits, point and exponent reach it.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return std::nullopt;
    float v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // A partial read such as "1-2", or a value outside float's range, gives nothing.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace quill
