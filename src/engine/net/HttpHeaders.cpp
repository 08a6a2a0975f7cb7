/*
 * Keeps header fields in a plain vector and finds them by linear search, comparing names without
 * regard to ASCII case. Order and repeated fields are preserved. Set and Add pass through Check
 * before they change anything, so a throw leaves the list as it was; Override copies entries that
 * were checked when they were first stored.
 */
#include "engine/net/HttpHeaders.h"

#include <algorithm>
#include <stdexcept>

namespace quill {

// Folds only A to Z, so the result does not depend on the locale: "ETag" equals "etag".
bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void HttpHeaders::Check(const std::string& name, const std::string& value) {
    // A CR or LF would let a value start a new field; a colon or space would split the name.
    const bool badName = name.empty() || std::any_of(name.begin(), name.end(), [](unsigned char c) {
                             // As unsigned char, bytes from 0x80 up compare above 0x7f and are
                             // rejected; a signed char would make them negative. The first test
                             // covers control characters as well as the space.
                             return c <= ' ' || c == ':' || c >= 0x7f;
                         });
    if (badName) throw std::invalid_argument("HTTP header name '" + name + "' is not a token");
    // The explicit length 3 keeps the NUL in the search set; a view built from the literal alone
    // would end before it.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw std::invalid_argument("HTTP header '" + name + "' has a line break in its value");
}

void HttpHeaders::Set(const std::string& name, const std::string& value) {
    Check(name, value);
    bool placed = false;
    // The first match is overwritten where it stands and later ones are erased. With A:1, B:2,
    // a:3, setting A to 9 leaves A:9, B:2.
    std::erase_if(entries_, [&](Entry& e) {
        if (!SameName(e.first, name)) return false;
        if (placed) return true;
        e = {name, value};
        placed = true;
        return false;
    });
    if (!placed) entries_.emplace_back(name, value);
}

void HttpHeaders::Add(const std::string& name, const std::string& value) {
    Check(name, value);
    entries_.emplace_back(name, value);
}

bool HttpHeaders::Remove(std::string_view name) {
    return std::erase_if(entries_, [&](const Entry& e) { return SameName(e.first, name); }) > 0;
}

bool HttpHeaders::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return SameName(e.first, name); });
}

std::string HttpHeaders::Get(std::string_view name) const {
    for (const Entry& e : entries_)
        if (SameName(e.first, name)) return e.second;
    return "";
}

void HttpHeaders::Override(const HttpHeaders& over) {
    // Two passes, because `over` may repeat a name: removing and appending in one loop would
    // delete the first copy when the second came up.
    for (const Entry& e : over.entries_) Remove(e.first);
    for (const Entry& e : over.entries_) entries_.push_back(e);
}

}  // namespace quill
