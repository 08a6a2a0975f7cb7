/*
 * Turns address text into an Address and back. Address::Parse tries the bare words first, then
 * "obj:", then reads one identifier that selects a reserved root or else becomes a type name. An
 * AddressReader carries the position along, so a helper starts where the previous one stopped and
 * a failure can report its column. For roots that allow further steps, Segments collects them in
 * order, and ToString writes them out again in that order.
 */
#include "engine/runner/Address.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

#include "engine/runner/AddressError.h"

namespace quill {
namespace {

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// Cursor over one address; every error carries the whole address and a 1-based column.
class AddressReader {
public:
    explicit AddressReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end is neither an identifier character nor a delimiter, so callers can test
    // it without a bounds check.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    size_t Pos() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos; }
    bool Take(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // On a mismatch the position stays put, so Parse can try one word after another. It matches
    // prefixes too: "scene" is taken from "scenery", and the caller has to look at what follows.
    bool TakeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    std::string_view Rest() const { return text_.substr(std::min(pos_, text_.size())); }

    [[noreturn]] void Fail(const std::string& what) const {
        throw AddressError("address \"" + std::string(text_) + "\": " + what);
    }
    // "expected X at column N, found 'c'" or "... at the end".
    [[noreturn]] void FailExpected(const std::string& expected) const {
        if (AtEnd()) Fail("expected " + expected + " at the end");
        Fail("expected " + expected + " at column " + std::to_string(pos_ + 1) + ", found '" +
             std::string(1, Peek()) + "'");
    }

    std::string Identifier(const std::string& what) {
        if (!IsIdentStart(Peek()) || AtEnd()) FailExpected(what);
        size_t start = pos_;
        while (!AtEnd() && IsIdentChar(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // After '[': digits then ']'.
    int Index() {
        size_t start = pos_;
        long long value = 0;
        while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            // Tested after each digit, so value is at most INT_MAX before the next multiplication
            // and the long long cannot overflow. 2147483647 passes; 2147483648 fails on its tenth
            // digit. The column is that of the first digit.
            if (value > INT_MAX) Fail("index too large at column " + std::to_string(start + 1));
            ++pos_;
        }
        // Having no digits, as in "[]" or "[-1]", fails here, so an index is never negative.
        if (pos_ == start) FailExpected("an index");
        if (!Take(']')) FailExpected("']'");
        return static_cast<int>(value);
    }

    // .field, [i] and :Type until the end. An index only follows a field or another index.
    void Segments(std::vector<AddressSegment>& out, bool indexAllowed) {
        while (!AtEnd()) {
            if (Take('.')) {
                out.push_back(AddressSegment::Field(Identifier("a field name")));
                indexAllowed = true;
            } else if (Take(':')) {
                out.push_back(AddressSegment::Component(Identifier("a component type")));
                // With this cleared, "player:Wheel[1]" fails at the '['.
                indexAllowed = false;
            } else if (indexAllowed && Take('[')) {
                out.push_back(AddressSegment::Index(Index()));
            } else {
                FailExpected(indexAllowed ? "'.', ':' or '['" : "'.' or ':'");
            }
        }
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

struct NamedRoot {
    std::string_view word;
    AddressRoot root;
};
// Roots that are a single word with nothing after them.
constexpr std::array kBareRoots{
    NamedRoot{"scene", AddressRoot::Scene}, NamedRoot{"log", AddressRoot::Log},
    NamedRoot{"nolog", AddressRoot::NoLog}, NamedRoot{"journal", AddressRoot::Journal},
    NamedRoot{"quit", AddressRoot::Quit}};

// Offset of the first empty name in "A/B/C" (an empty path counts as one).
std::optional<size_t> FirstEmptyName(std::string_view path) {
    // The end of the text counts as a closing slash, hence i <= size(). For "A//B" the slash at 1
    // moves start to 2, the slash at 2 equals start, and 2 is returned; "A/" returns 2 as well,
    // from the end.
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (i == start) return start;
            start = i + 1;
        }
    }
    return std::nullopt;
}

void ParseObjectPath(AddressReader& r, Address& a) {
    // The path runs to the first ':' (a component pick); within it, a '.' after the last '/'
    // starts the properties. So names may hold spaces, brackets and even dots, except the last.
    std::string_view rest = r.Rest();
    size_t pathEnd = rest.find(':');
    if (pathEnd == std::string_view::npos) pathEnd = rest.size();
    size_t lastSlash = rest.substr(0, pathEnd).rfind('/');
    // For "Canvas/v1.2/Label.text" the last slash is at 11, so the search skips the dot in "v1.2"
    // and finds the one at 17, giving the name "Canvas/v1.2/Label".
    size_t dot = rest.find('.', lastSlash == std::string_view::npos ? 0 : lastSlash);
    if (dot < pathEnd) pathEnd = dot;
    a.name = std::string(rest.substr(0, pathEnd));
    if (auto empty = FirstEmptyName(a.name)) {
        // Pos() still points just past "obj:", so offsets in the path become columns of the whole
        // address: in "obj:A//B" it is 4 + 2 + 1 = 7.
        r.Fail("empty object name at column " + std::to_string(r.Pos() + *empty + 1));
    }
    a.path = Address::SplitObjectPath(a.name);
    // Leaves the reader on the '.' or ':' that ended the path, or at the end, which is where
    // Segments expects to begin.
    r.Seek(r.Pos() + pathEnd);
    r.Segments(a.segments, false);
}

}  // namespace

std::vector<std::string> Address::SplitObjectPath(std::string_view path) {
    if (auto empty = FirstEmptyName(path)) {
        // The column counts within path alone, without any "obj:" in front: 3 for "A//B".
        throw AddressError("object path \"" + std::string(path) + "\": empty name at column " +
                           std::to_string(*empty + 1));
    }
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            names.emplace_back(path.substr(start));
            return names;
        }
        names.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

Address Address::Parse(std::string_view text) {
    AddressReader r(text);
    Address a;
    if (text.empty()) r.Fail("is empty");

    for (const NamedRoot& bare : kBareRoots) {
        if (r.TakeWord(bare.word)) {
            if (r.AtEnd()) {
                a.root = bare.root;
                return a;
            }
            if (IsIdentChar(r.Peek())) {
                // Back to the start, as the next bare word and the identifier below must see the
                // whole text.
                r.Seek(0);
                continue;  // a longer word, such as a type named "scenery"
            }
            r.Fail("\"" + std::string(bare.word) + "\" takes nothing after it");
        }
    }

    if (r.TakeWord("obj:")) {
        a.root = AddressRoot::Object;
        ParseObjectPath(r, a);
        return a;
    }

    std::string word = r.Identifier(
        "a type name or one of pref, has, session, obj, player, "
        "scene, time, audio, log, nolog, journal");
    if (word == "pref" || word == "has") {
        a.root = word == "pref" ? AddressRoot::Pref : AddressRoot::Has;
        // Keys are taken verbatim: the store does not restrict them.
        if (!r.Take('.') || r.AtEnd()) r.Fail("needs a key, as in " + word + ".Key");
        // Dots and brackets stay in the key: "pref.a.b[1]" has the key "a.b[1]" and no segments.
        a.name = std::string(r.Rest());
        return a;
    }
    if (word == "session") {
        a.root = AddressRoot::Session;
        if (!r.Take('.')) r.FailExpected("'.' and a field name");
        a.name = r.Identifier("a field name");
        // The first field is already in name, so an index may follow at once, as in
        // "session.cars[2]".
        r.Segments(a.segments, true);
        return a;
    }
    if (word == "time" || word == "audio") {
        a.root = word == "time" ? AddressRoot::Time : AddressRoot::Audio;
        if (!r.Take('.')) r.FailExpected("'.'");
        // Kept from before the identifier so that the error points at its first letter: column 6
        // in "time.foo".
        size_t at = r.Pos();
        a.name = r.Identifier("a member name");
        bool known =
            word == "time" ? (a.name == "timeScale" || a.name == "time") : a.name == "volume";
        if (!known) {
            r.Fail("unknown member \"" + a.name + "\" at column " + std::to_string(at + 1) +
                   (word == "time" ? " (time has timeScale and time)" : " (audio has volume)"));
        }
        if (!r.AtEnd()) r.FailExpected("the end");
        return a;
    }
    // Only an "obj" without its colon gets here, since "obj:" was taken above; without this it
    // would pass as a type name.
    if (word == "obj") r.FailExpected("':' and an object path");
    if (word == "player") {
        a.root = AddressRoot::Player;
        r.Segments(a.segments, false);
        return a;
    }

    a.root = AddressRoot::Type;
    a.name = std::move(word);
    // This index picks among the components and goes into a.index, not into segments. Only one is
    // accepted: "Enemy[2][0]" fails in Segments.
    if (r.Take('[')) a.index = r.Index();
    r.Segments(a.segments, false);
    return a;
}

// The roots that return early carry no segments; the others break out to have theirs appended. The
// type's index has to come before the segments to parse back into index.
std::string Address::ToString() const {
    std::string s;
    switch (root) {
        case AddressRoot::Pref:
            return "pref." + name;
        case AddressRoot::Has:
            return "has." + name;
        case AddressRoot::Scene:
            return "scene";
        case AddressRoot::Log:
            return "log";
        case AddressRoot::NoLog:
            return "nolog";
        case AddressRoot::Journal:
            return "journal";
        case AddressRoot::Quit:
            return "quit";
        case AddressRoot::Time:
            return "time." + name;
        case AddressRoot::Audio:
            return "audio." + name;
        case AddressRoot::Session:
            s = "session." + name;
            break;
        case AddressRoot::Player:
            s = "player";
            break;
        case AddressRoot::Object:
            s = "obj:" + name;
            break;
        case AddressRoot::Type:
            s = name;
            if (index) s += "[" + std::to_string(*index) + "]";
            break;
    }
    for (const AddressSegment& seg : segments) {
        switch (seg.kind) {
            case AddressSegment::Kind::Field:
                s += "." + seg.name;
                break;
            case AddressSegment::Kind::Index:
                s += "[" + std::to_string(seg.index) + "]";
                break;
            case AddressSegment::Kind::Component:
                s += ":" + seg.name;
                break;
        }
    }
    return s;
}

bool Address::CanNameObject() const {
    return root == AddressRoot::Player || root == AddressRoot::Object || root == AddressRoot::Type;
}

// For Type this is a label rather than text taken from the address, which begins with the type's
// own name.
const char* AddressRootName(AddressRoot root) {
    switch (root) {
        case AddressRoot::Pref:
            return "pref";
        case AddressRoot::Has:
            return "has";
        case AddressRoot::Session:
            return "session";
        case AddressRoot::Scene:
            return "scene";
        case AddressRoot::Time:
            return "time";
        case AddressRoot::Audio:
            return "audio";
        case AddressRoot::Log:
            return "log";
        case AddressRoot::NoLog:
            return "nolog";
        case AddressRoot::Journal:
            return "journal";
        case AddressRoot::Quit:
            return "quit";
        case AddressRoot::Player:
            return "player";
        case AddressRoot::Object:
            return "obj";
        case AddressRoot::Type:
            return "type";
    }
    return "?";
}

}  // namespace quill
