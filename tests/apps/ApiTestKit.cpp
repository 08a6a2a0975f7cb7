/*
 * Lays out a scratch folder holding a secret and three table files, runs the server on it and
 * reads back what the server logged and stored. The constructor writes the files, so a test can
 * overwrite one with Write before Start passes their paths on. Key ids, tokens and header values
 * come from static helpers that work from their arguments alone and need no running server. The
 * log and the tracking database lie in the same folder and vanish with the kit.
 */
#include "ApiTestKit.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/net/AsciiText.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"

namespace quill::test {

ApiTestKit::ApiTestKit() {
    std::string pattern = (std::filesystem::temp_directory_path() / "apiserver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    // The file ends in a newline that kSecret lacks, so the server must drop it before signing or
    // no token would match.
    Write("secret.txt", std::string(kSecret) + "\n");
    Write("config.json", R"([
  {"type": "CONFIG", "name": "ads", "params": {"ShowFirstInter": 0, "TimeToShowInter": 30}},
  {"type": "ABTEST", "id": "7", "name": "interTest", "endTs": "2030-01-01T00:00:00Z",
   "params": {"StaticInterTest": 1}}
])");
    Write("tune.json", R"({"speed": 4})");
    // Order matters: the row with `match` precedes the plain ga_design row, which would otherwise
    // answer for it too.
    Write("funnels.json", R"([
  {"evt": "ga_user", "name": "onboarding", "value": "B"},
  {"evt": "ga_design", "match": "Rewardedgained;succeeded", "name": "rv", "value": "yes"},
  {"evt": "ga_design", "name": "design", "value": "plain"}
])");
}

ApiTestKit::~ApiTestKit() {
    // The server goes before the folder, whose data and log files it uses.
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ApiTestKit::Start(const std::vector<std::string>& extra, bool withTables) {
    std::vector<std::string> args{"--port",        "0",
                                  "--data-dir",    (dir_ / "data").string(),
                                  "--secret-file", (dir_ / "secret.txt").string()};
    if (withTables)
        for (const char* t : {"config", "tune", "funnels"})
            args.insert(args.end(),
                        {std::string("--") + t, (dir_ / (std::string(t) + ".json")).string()});
    args.insert(args.end(), extra.begin(), extra.end());
    server_ = std::make_unique<ServerProcess>(args, dir_ / "server.log");
}

std::filesystem::path ApiTestKit::Write(const std::string& name, const std::string& text) const {
    // The unnamed stream closes at the end of this statement, so the text is on file before anyone
    // opens it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    // Private, as the server wants its secret file (and as a data folder's files are).
    std::filesystem::permissions(
        dir_ / name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return dir_ / name;
}

std::string ApiTestKit::Log() const {
    std::ifstream in(dir_ / "server.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ApiTestKit::KeyId(const std::string& secret) {
    return Digest::Md5Hex(secret);
}

std::string ApiTestKit::Token(const std::string& message, const std::string& secret) {
    std::string t = Base64::Encode(
        Digest::HmacSha256(AsciiText::FromUtf8(secret), AsciiText::FromUtf8(message)));
    // 32 digest bytes make 44 Base64 characters, the last a '=' that the signature leaves out: 43
    // remain.
    t.pop_back();
    return t;
}

std::string ApiTestKit::Authorization(const std::string& scheme, const std::string& message,
                                      const std::string& secret) {
    return scheme + " " + KeyId(secret) + " " + Token(message, secret);
}

std::string ApiTestKit::Record(const std::string& evt, const std::string& value,
                               const std::string& ts) {
    nlohmann::ordered_json j;
    j["idfa"] = "";
    j["bundle_id"] = kPackage;
    j["session_id"] = "42";
    j["os"] = "Linux";
    j["build"] = "1.0.0";
    // The outermost braces make an array, here with one object of three fields.
    j["metrics"] = {{{"evt", evt}, {"value", value}, {"ts", ts}}};
    return j.dump();
}

std::vector<std::vector<std::string>> ApiTestKit::StoredRows() const {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    const std::string file = (dir_ / "data" / "tracking.db").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, so it is closed before the throw.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT bundle_id, idfa, session_id, os, build, evt, value, ts, user_agent"
                       " FROM tracking ORDER BY id",
                       -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < 9; ++c) {
            const auto* t = sqlite3_column_text(st, c);
            // A NULL column reads as an empty string.
            row.push_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

}  // namespace quill::test
