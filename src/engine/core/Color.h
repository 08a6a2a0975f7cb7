/*
 * Holds colours as four floats, with arithmetic on them and conversion to and from text. Parsing
 * packs the text into a 32-bit value, red in the top byte and alpha in the lowest, and FromBytes
 * spreads that into floats. ToHex goes the other way, one channel at a time. The operators do not
 * clamp, so a sum can leave 0..1; ToHex clamps when it writes bytes.
 */
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Mathf.h"

namespace quill {

// Linear RGBA, each channel nominally 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // The engine's yellow is slightly warm, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }

    // Alpha is blended like the other channels, and t outside 0..1 extrapolates: from black to
    // white, t = 2 gives 2 in r, g and b.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", any case; nothing else.
    static std::optional<Color> FromHex(std::string_view text);
    // FromHex, or one of the colour names rich text accepts ("red", "orange", ...).
    static std::optional<Color> Parse(std::string_view text);
    // "#RRGGBBAA", upper case; channels are clamped and rounded to bytes.
    std::string ToHex() const;
};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Alpha is scaled too, so white() * 0.5f is half transparent as well as grey.
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate, like the vectors.
constexpr bool operator==(Color x, Color y) {
    // The limit is on the squared distance over all four channels, so colours match when less than
    // about 1e-5 apart. One byte step, 1/255, is far above that.
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

// Definitions, kept apart from the declarations above.

namespace detail {

// Gives 0..15, or -1 for a character that is not a hex digit; FromHex relies on the negative value
// to reject the text.
inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names must be stored in lower case, because Parse lowers only the caller's text before
// comparing.
struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// The names rich-text colour tags understand.
inline constexpr std::array<NamedColor, 22> kNamed{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

inline Color FromBytes(std::uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgba & 0xff) / 255.0f};
}

// Clamping comes first so the result fits two hex digits. Halves go to the even neighbour in the
// default rounding mode: 0.5 * 255 = 127.5 becomes 128, so gray() prints as "#808080FF".
inline int ToByte(float channel) {
    return static_cast<int>(std::nearbyint(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace detail

inline std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    // Counts digits without the '#'. Past this check n is at most 8, which keeps the writes to v
    // in range.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> v{};
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = detail::HexDigit(digits[i]);
        if (v[i] < 0) return std::nullopt;
    }
    std::uint32_t rgba = 0;
    if (n <= 4) {
        // Short form: each digit is doubled, #F80 == #FF8800.
        for (std::size_t i = 0; i < 4; ++i) {
            // A missing fourth digit counts as 0xf, making three-digit colours opaque. Multiplying
            // by 17 repeats a digit: 8 * 17 = 136 = 0x88.
            int d = i < n ? v[i] : 0xf;
            rgba = (rgba << 8) | static_cast<std::uint32_t>(d * 17);
        }
    } else {
        // With six digits the last two rounds shift in 0xf twice, giving alpha 0xff: "#102030"
        // becomes 0x102030ff.
        for (std::size_t i = 0; i < 8; ++i) rgba = (rgba << 4) | (i < n ? v[i] : 0xf);
    }
    return detail::FromBytes(rgba);
}

// The table's shades can differ from the constants of the same name: "green" here is 0x008000,
// while green() has full green, which the table calls "lime". An unknown name or empty text gives
// nullopt.
inline std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text[0] == '#') return FromHex(text);
    for (const detail::NamedColor& c : detail::kNamed) {
        // Equal lengths keep c.name[i] in range below and stop a prefix such as "dark" from
        // matching "darkblue".
        if (c.name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) == c.name[i];
        if (same) return detail::FromBytes(c.rgba);
    }
    return std::nullopt;
}

inline std::string Color::ToHex() const {
    // One '#', eight digits and the terminating zero fill exactly ten characters.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", detail::ToByte(r), detail::ToByte(g),
                  detail::ToByte(b), detail::ToByte(a));
    return buf;
}

}  // namespace quill
