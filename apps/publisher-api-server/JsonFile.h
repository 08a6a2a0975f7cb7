#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

namespace quill::apiserver {

// Reads the server's table files.
class JsonFile {
public:
    // The parsed file, members in file order; throws ServerError naming the file (and the parser's
    // position).
    static nlohmann::ordered_json Read(const std::filesystem::path& file);
};

}  // namespace quill::apiserver
