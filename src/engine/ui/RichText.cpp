/*
 * Turns marked-up text into styled runs in three passes. Tokenize cuts the text into plain
 * stretches and well-formed tags, Match flags the tags that pair up, and Parse walks the tokens
 * with a stack of styles, writing unflagged tags out as text. Tokens only view the caller's
 * characters, which must therefore outlive the parse, while the finished runs own their strings.
 * Words is a separate step that cuts a run's text into the units that lines wrap by.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace quill {

// Parse merges neighbouring runs by this test, so a field added to Style must be compared here
// too, or runs that differ only in that field would melt into one.
bool operator==(const RichText::Style& a, const RichText::Style& b) {
    return a.color == b.color && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.link == b.link && a.linkId == b.linkId;
}

namespace {

enum class Tag { Bold, Italic, Size, Color, Link };

struct Token {
    std::string_view raw;  // the characters as written
    bool isTag = false;
    bool closing = false;
    Tag tag = Tag::Bold;
    Color color;
    float size = 0;
    std::string_view linkId;
    bool markup = false;  // a matched pair
};

// The whole string must be a number, so "12px" is refused. The copy is there because strtof needs
// a terminated string, which a view doesn't promise.
std::optional<float> ParseSize(std::string_view v) {
    if (v.empty()) return std::nullopt;
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // Written as !(f > 0) rather than f <= 0 so that NaN is refused as well.
    if (end != s.c_str() + s.size() || !(f > 0)) return std::nullopt;
    return f;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads "<name>", "</name>" or "<name=value>" at `text[0]`; nullopt when it is not a tag we know
// with a value that fits.
std::optional<Token> ReadTag(std::string_view text) {
    size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(1, close - 1);
    // A second '<' before the '>' means this one is plain text. In "a < b <i>" the first '<' is
    // turned down here, and the scan later reaches "<i>" by itself.
    if (body.find('<') != std::string_view::npos) return std::nullopt;
    Token t;
    t.raw = text.substr(0, close + 1);
    t.isTag = true;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    std::string_view value;
    bool hasValue = false;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        value = body.substr(eq + 1);
        body = body.substr(0, eq);
        hasValue = true;
        // Only a matching pair of quotes is stripped. The size check keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    std::string name = Lower(body);
    if (t.closing && hasValue) return std::nullopt;
    if (name == "b" || name == "i") {
        if (hasValue) return std::nullopt;
        t.tag = name == "b" ? Tag::Bold : Tag::Italic;
    } else if (name == "size") {
        t.tag = Tag::Size;
        if (!t.closing) {
            auto s = hasValue ? ParseSize(value) : std::nullopt;
            if (!s) return std::nullopt;
            t.size = *s;
        }
    } else if (name == "color") {
        t.tag = Tag::Color;
        if (!t.closing) {
            auto c = hasValue ? Color::Parse(value) : std::nullopt;
            if (!c) return std::nullopt;
            t.color = *c;
        }
    } else if (name == "link") {
        t.tag = Tag::Link;
        if (!t.closing) {
            // The '=' is required but the value may be empty, so <link=""> is a valid link with an
            // empty id.
            if (!hasValue) return std::nullopt;
            t.linkId = value;
        }
    } else {
        return std::nullopt;
    }
    return t;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> out;
    size_t plainStart = 0;
    size_t i = 0;
    // Emits the text gathered since the last tag. Nothing is emitted between two tags that touch.
    auto flushPlain = [&](size_t end) {
        if (end <= plainStart) return;
        Token plain;
        plain.raw = text.substr(plainStart, end - plainStart);
        out.push_back(plain);
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            // In "a<b>c" the tag is found at 1: "a" is flushed, then i and plainStart both move to
            // 4. A '<' that starts no tag stays in the plain stretch.
            if (auto tag = ReadTag(text.substr(i))) {
                flushPlain(i);
                i += tag->raw.size();
                plainStart = i;
                out.push_back(*tag);
                continue;
            }
        }
        ++i;
    }
    flushPlain(text.size());
    return out;
}

// Marks the tags that pair up; the rest stay text.
void Match(std::vector<Token>& tokens) {
    // Indices of the opening tags still waiting for a close, innermost last.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
            continue;
        }
        for (size_t k = open.size(); k-- > 0;) {
            if (tokens[open[k]].tag != t.tag) continue;
            tokens[open[k]].markup = true;
            t.markup = true;
            // Drops the matched tag and those opened inside it, which stay unflagged. In
            // "<b><i>x</b></i>" the </b> removes both entries, so </i> finds no partner and both
            // italic tags are shown as text. Flagged pairs thus always nest properly, which
            // Parse's stack relies on.
            open.resize(k);
            break;
        }
    }
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text, const Style& base) {
    std::vector<Token> tokens = Tokenize(text);
    Match(tokens);
    // The base style sits at the bottom. Every flagged close follows its own flagged opening, so
    // the pops never remove it.
    std::vector<Style> styles{base};
    std::vector<Run> runs;
    // Extends the last run when the style is unchanged: "a<b></b>c" gives the single run "ac".
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        if (!runs.empty() && runs.back().style == styles.back())
            runs.back().text.append(s);
        else
            runs.push_back({std::string(s), styles.back()});
    };
    for (const Token& t : tokens) {
        if (!t.markup) {
            append(t.raw);
            continue;
        }
        if (t.closing) {
            styles.pop_back();
            continue;
        }
        // Starts from a copy of the enclosing style, so nested tags add up and the pop at the
        // close restores what was there before.
        Style s = styles.back();
        switch (t.tag) {
            case Tag::Bold:
                s.bold = true;
                break;
            case Tag::Italic:
                s.italic = true;
                break;
            case Tag::Size:
                s.size = t.size;
                break;
            case Tag::Color:
                s.color = t.color;
                break;
            case Tag::Link:
                s.link = true;
                s.linkId = std::string(t.linkId);
                break;
        }
        styles.push_back(s);
    }
    return runs;
}

// Goes through Parse so that unmatched or unknown tags stay in the result just as they do in the
// runs.
std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const Run& r : Parse(text, Style{})) out += r.text;
    return out;
}

// "ab  cd\ne" gives "ab  ", "cd", "\n", "e". No character is lost, so joining the words gives the
// text back.
std::vector<std::string> RichText::Words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has unspecified content, so it is cleared before being filled
            // again.
            cur.clear();
            out.emplace_back("\n");
        } else {
            cur += c;
            if (c == ' ' && i + 1 < text.size() && text[i + 1] != ' ') {
                out.push_back(std::move(cur));
                cur.clear();
            }
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace quill
