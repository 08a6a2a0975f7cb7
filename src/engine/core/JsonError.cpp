/*
 * Turns a JSON library exception into a short message that says where in the text the trouble is.
 * Describe joins the two halves: Message strips the library's prefixes, and Offset finds the byte
 * that Place turns into a line and column. Why parses a text just to get that description.
 */
#include "engine/core/JsonError.h"

#include <algorithm>
#include <cctype>

namespace quill {

std::string JsonError::Message(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        size_t close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    if (dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
        size_t column = what.find("column ");
        size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return what;
}

namespace {

// The number an overflow names ("number overflow parsing '1e400'"), found outside texts.
std::optional<size_t> OverflowAt(std::string_view text, const std::string& what) {
    size_t open = what.find('\'');
    size_t close = what.rfind('\'');
    // With a single quote mark both searches stop at the same place, so this also rejects an
    // unclosed or empty number.
    if (open == std::string::npos || close <= open + 1) return std::nullopt;
    const std::string_view number = std::string_view(what).substr(open + 1, close - open - 1);
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            // Skips the escaped character, so \" does not end the text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (text.substr(i, number.size()) == number &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string JsonError::Place(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + offset, '\n'));
    // The search starts before the offset, so a newline at the offset itself still belongs to the
    // line it ends.
    const size_t lineStart = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<size_t> JsonError::Offset(std::string_view text, const nlohmann::json::exception& e) {
    // `byte` counts from 1 and points just past the offending character.
    if (const auto* p = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return std::min(p->byte == 0 ? 0 : p->byte - 1, text.size());
    return OverflowAt(text, Message(e));
}

// An empty result means the text parsed.
std::string JsonError::Why(std::string_view text) {
    try {
        [[maybe_unused]] const nlohmann::json doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Describe(text, e);
    }
    return "";
}

std::string JsonError::Describe(std::string_view text, const nlohmann::json::exception& e) {
    const std::string what = Message(e);
    if (auto at = Offset(text, e)) return Place(text, *at) + ": " + what;
    return what;
}

}  // namespace quill
