#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Number texts for analytics values: culture-free, so a value reads the same on every device
// whatever its language settings.
class NumberText {
public:
    // Shortest text that reads back as the same float ("0", "1.5", "-2"); scientific with a
    // signed two-digit exponent ("1.5E+07", "1E-05") from 1e7 up and below 1e-4.
    static std::string Float(float value);
    // A float from a whole text: optional surrounding spaces, a sign, digits with an optional
    // point and exponent. Anything else (an empty text, words, trailing letters) gives nothing.
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace quill
