/*
 * Loads a whole file and parses it, turning a failed open or parse into a ServerError.
 */
#include "JsonFile.h"

#include <fstream>
#include <sstream>

#include "ServerError.h"
#include "engine/core/JsonError.h"

namespace quill::apiserver {

nlohmann::ordered_json JsonFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServerError(file.string() + ": cannot read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    try {
        // Body outlives the parse because Describe needs it; an empty file throws here too.
        return nlohmann::ordered_json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        throw ServerError(file.string() + ": not JSON: " + JsonError::Describe(body, e));
    }
}

}  // namespace quill::apiserver
