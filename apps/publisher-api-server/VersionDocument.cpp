/*
 * Serves a JSON file after checking its shape on each request. Route registers the handler, which
 * calls Read and maps the outcome to a status: 404 for an absent file, 500 for one that cannot be
 * read or has another shape, otherwise 200 with the text.
 */
#include "VersionDocument.h"

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ServerError.h"

namespace quill::apiserver {

std::string VersionDocument::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServerError(file.string() + ": cannot read the version document");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const std::string name = file.filename().string();
    if (doc.is_discarded() || !doc.is_object())
        throw ServerError(name + ": expected a JSON object with \"MPlatform\"");
    if (!doc.contains("MPlatform") || !doc["MPlatform"].is_array())
        throw ServerError(name + ": \"MPlatform\" must be a list");
    const nlohmann::json& list = doc["MPlatform"];
    // An empty list passes, and members not checked here are allowed.
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = name + ": MPlatform[" + std::to_string(i) + "]";
        if (!list[i].is_object()) throw ServerError(at + " must be an object");
        if (!list[i].contains("platformname") || !list[i]["platformname"].is_string())
            throw ServerError(at + ".platformname must be a text");
        if (!list[i].contains("version") || !list[i]["version"].is_number())
            throw ServerError(at + ".version must be a number");
    }
    // Returns the file's own text, not a new serialisation, so its spacing, member order and
    // number format reach the client unchanged.
    return text;
}

void VersionDocument::Route(httplib::Server& server, const std::filesystem::path& dataDir) {
    // The path is captured by value because the handler outlives this call and its dataDir
    // reference.
    server.Get(kPath, [file = dataDir / kFileName](const httplib::Request&, httplib::Response& rs) {
        // Checked first so that absence gives 404. A file removed between this test and Read makes
        // Read throw, which gives 500.
        if (!std::filesystem::exists(file)) {
            rs.status = 404;
            rs.set_content(
                "no version document: " + file.filename().string() + " is not in the data folder",
                "text/plain");
            return;
        }
        try {
            rs.set_content(Read(file), "application/json");
            rs.status = 200;
        } catch (const ServerError& e) {
            rs.status = 500;
            rs.set_content(e.what(), "text/plain");
        }
    });
}

}  // namespace quill::apiserver
