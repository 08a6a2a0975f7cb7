/*
 * Parses a whole file into JSON that keeps member order, turning a failed open or a syntax error
 * into a ServerError, so callers have one exception type to handle.
 */
#include "JsonFile.h"

#include <fstream>
#include <sstream>

#include "ServerError.h"

namespace quill::apiserver {

nlohmann::ordered_json JsonFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServerError(file.string() + ": cannot read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ServerError(file.string() + ": not JSON: " + e.what());
    }
}

}  // namespace quill::apiserver
