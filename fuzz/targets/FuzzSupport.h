#pragma once
// What every target shares: a private scratch data folder and the shipped content, set up
// once per process, so parsers that read settings or write caches run as they do in the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quill::fuzz {

// Call at the start of each input (cheap after the first call).
void Prepare();
// The input as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
// Splits at the first NUL byte: the part before and the part after ("" when there is none).
std::pair<std::string, std::string> SplitAtNul(const uint8_t* data, size_t size);

}  // namespace quill::fuzz
