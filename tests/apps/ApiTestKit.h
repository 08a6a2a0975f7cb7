#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace quill::test {

// What the server tests share: a scratch folder with the secret and the table files, the real
// server started on a free port, and the client side of the signing, built the way the kit
// builds it.
class ApiTestKit {
public:
    static constexpr const char* kSecret = "0123456789abcdef";
    static constexpr const char* kPackage = "com.quill.truckgame";

    ApiTestKit();
    ~ApiTestKit();

    // Starts the server with --port 0, the data folder and secret, every table file, and
    // `extra` (which may replace nothing; pass `withTables` false for a bare server).
    void Start(const std::vector<std::string>& extra = {}, bool withTables = true);
    ServerProcess& server() { return *server_; }
    int port() const { return server_->port(); }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port()); }

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const;
    std::string Log() const;  // the server's stderr so far

    static std::string KeyId(const std::string& secret = kSecret);
    static std::string Token(const std::string& message, const std::string& secret = kSecret);
    static std::string Authorization(const std::string& scheme, const std::string& message,
                                     const std::string& secret = kSecret);
    // A tracking record as the kit serialises it: fields in order, no whitespace.
    static std::string Record(const std::string& evt, const std::string& value,
                              const std::string& ts = "1700000000");

    // Rows of tracking.db: bundle_id, idfa, session_id, os, build, evt, value, ts, user_agent.
    std::vector<std::vector<std::string>> StoredRows() const;

private:
    std::filesystem::path dir_;
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace quill::test
