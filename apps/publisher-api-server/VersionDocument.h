#pragma once
#include <filesystem>
#include <string>

namespace httplib {
class Server;
}  // namespace httplib

namespace quill::apiserver {

// GET /v1/version: the app-version document (`{"MPlatform": [{"platformname": text,
// "version": number}, ...]}`) from `<data dir>/version.json`, read at each request so it can be
// edited while the server runs. Unsigned, as the game fetches it with a plain GET. No file: 404;
// a file of another shape: 500 naming the file and the member.
class VersionDocument {
public:
    static constexpr const char* kPath = "/v1/version";
    static constexpr const char* kFileName = "version.json";

    static void Route(httplib::Server& server, const std::filesystem::path& dataDir);

    // The file's text when it has the document's shape; throws ServerError otherwise.
    static std::string Read(const std::filesystem::path& file);
};

}  // namespace quill::apiserver
