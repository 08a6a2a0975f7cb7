/*
 * Compares JSON values recursively and words the first difference found. Match does the comparing
 * and reports where and what; ScenarioValuesEqual builds the message from that, and
 * JsonContainsAll applies it to each expected member. `why` is optional and stays untouched on
 * success.
 */
#include "engine/runner/ScenarioValues.h"

#include <cmath>
#include <cstdint>

namespace quill {
namespace {

using nlohmann::json;

// An absolute margin, not scaled to the size of the numbers: 0 and 0.00005 are equal, 1000 and
// 1000.001 are not.
constexpr double kTolerance = 1e-4;

bool NumbersEqual(const json& e, const json& a) {
    if (e.is_number_integer() && a.is_number_integer()) {
        // Whole numbers compare exactly: doubles would round above 2^53.
        auto big = [](const json& j) {
            return j.is_number_unsigned() && j.get<std::uint64_t>() > INT64_MAX;
        };
        // Values above INT64_MAX would turn negative as int64: 2^64-1 would read as -1 and match
        // it. They can equal only another unsigned number, so they are compared as unsigned.
        if (big(e) || big(a)) {
            return e.is_number_unsigned() && a.is_number_unsigned() &&
                   e.get<std::uint64_t>() == a.get<std::uint64_t>();
        }
        return e.get<std::int64_t>() == a.get<std::int64_t>();
    }
    double x = e.get<double>(), y = a.get<double>();
    // The exact test comes first for equal infinities, whose difference is NaN and would fail the
    // tolerance.
    return x == y || std::fabs(x - y) <= kTolerance;
}

std::string Diff(const json& e, const json& a) {
    return "expected " + e.dump() + ", got " + a.dump();
}

// {"above": x, "below": y} (either or both) against a number: a bound, not a value, for
// what a person's input only roughly fixes (a speed after a held pedal).
bool IsBound(const json& e) {
    // An empty object sets no limit; taken as a bound it would match every number.
    if (!e.is_object() || e.empty()) return false;
    for (const auto& [key, value] : e.items())
        if ((key != "above" && key != "below") || !value.is_number()) return false;
    return true;
}

// On a mismatch, `place` is where inside the values (".key", "[i]", nested) and `detail` what.
bool Match(const json& e, const json& a, std::string& place, std::string& detail) {
    // Both limits are strict and have no tolerance: {"above": 2} rejects 2. Against anything but a
    // number, the expected value is compared as an ordinary object.
    if (IsBound(e) && a.is_number()) {
        const double v = a.get<double>();
        if ((!e.contains("above") || v > e["above"].get<double>()) &&
            (!e.contains("below") || v < e["below"].get<double>()))
            return true;
        detail = "expected " + e.dump() + ", got " + a.dump();
        return false;
    }
    if (e.is_number() && a.is_number()) {
        if (NumbersEqual(e, a)) return true;
        detail = Diff(e, a);
        return false;
    }
    if (e.is_array() && a.is_array()) {
        if (e.size() != a.size()) {
            detail = "expected " + std::to_string(e.size()) + " elements, got " +
                     std::to_string(a.size());
            return false;
        }
        for (size_t i = 0; i < e.size(); ++i) {
            if (!Match(e[i], a[i], place, detail)) {
                // Each level puts its own part in front as the recursion returns. For {"a": [1,
                // 2]} against {"a": [1, 3]}, `place` grows from "" to "[1]" to ".a[1]".
                place = "[" + std::to_string(i) + "]" + place;
                return false;
            }
        }
        return true;
    }
    if (e.is_object() && a.is_object()) {
        for (const auto& [key, value] : e.items()) {
            auto it = a.find(key);
            if (it == a.end()) {
                place = "." + key;
                detail = "missing";
                return false;
            }
            if (!Match(value, *it, place, detail)) {
                place = "." + key + place;
                return false;
            }
        }
        // The first loop sees only expected members; this one finds those that only the actual
        // object has.
        for (const auto& [key, value] : a.items()) {
            if (!e.contains(key)) {
                place = "." + key;
                detail = "not expected";
                return false;
            }
        }
        return true;
    }
    // Bools, texts and null: same kind and value; a bool is never a number.
    if (e.type() == a.type() && e == a) return true;
    detail = Diff(e, a);
    return false;
}

}  // namespace

bool ScenarioValuesEqual(const json& expected, const json& actual, std::string* why) {
    std::string place, detail;
    if (Match(expected, actual, place, detail)) return true;
    if (why) {
        *why = Diff(expected, actual);
        // The example above ends in "(at a[1]: expected 2, got 3)", without the leading dot. With
        // no place, `detail` is added only if it says something new; for two plain values it is
        // the same text as `*why`.
        if (!place.empty()) {
            *why += " (at " + (place[0] == '.' ? place.substr(1) : place) + ": " + detail + ")";
        } else if (detail != *why) {
            *why += " (" + detail + ")";  // such as lists of different lengths
        }
    }
    return false;
}

// Extra members are ignored at the top level only; a nested object must still have exactly the
// expected members. An empty `expected` matches any object.
bool JsonContainsAll(const json& entry, const json& expected, std::string* why) {
    if (!entry.is_object() || !expected.is_object()) {
        if (why) *why = "expected objects, got " + expected.dump() + " and " + entry.dump();
        return false;
    }
    for (const auto& [key, value] : expected.items()) {
        auto it = entry.find(key);
        std::string inner;
        if (it == entry.end()) {
            if (why) *why = "\"" + key + "\" missing";
            return false;
        }
        // Values go through the full comparison, so tolerance and "above"/"below" bounds work here
        // too.
        if (!ScenarioValuesEqual(value, *it, &inner)) {
            if (why) *why = "\"" + key + "\": " + inner;
            return false;
        }
    }
    return true;
}

}  // namespace quill
