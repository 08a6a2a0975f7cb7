#pragma once
#include <string>
#include <variant>

namespace quill {

// What one key holds: exactly one value, and its type goes with it.
using PrefValue = std::variant<int, float, std::string>;

}  // namespace quill
