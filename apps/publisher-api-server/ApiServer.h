#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "FunnelTable.h"
#include "RequestVerifier.h"
#include "ServerOptions.h"
#include "TrackingStore.h"
#include "TuneTable.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace quill::apiserver {

// The publisher API for development: every request's signature is checked (401 when the key
// id or token does not match), tracking posts go to SQLite and are answered with a funnel pair,
// remote config and tune questions are answered from files. Binds 127.0.0.1 only.
class ApiServer {
public:
    // Connections served at once; beyond that they queue.
    static constexpr size_t kWorkers = 64;

    // Reads the secret and the tables and opens the store; throws ServerError naming the file.
    explicit ApiServer(const ServerOptions& options);
    ~ApiServer();

    // Binds 127.0.0.1:<port> (0 = any free port) and returns the port; throws ServerError.
    int Bind();
    // Serves until Stop(); false if the server could not run.
    bool Serve();
    // From any thread.
    void Stop();

private:
    void Routes();
    void Tracking(const httplib::Request& rq, httplib::Response& rs);
    void Abtests(const httplib::Request& rq, httplib::Response& rs);
    void Tune(const httplib::Request& rq, httplib::Response& rs);
    bool Verify(const httplib::Request& rq, httplib::Response& rs, const char* scheme,
                const std::string& message);
    std::string SignedAddress(const httplib::Request& rq) const;
    void LogLine(const httplib::Request& rq, const httplib::Response& rs);

    ServerOptions options_;
    std::unique_ptr<RequestVerifier> verifier_;
    std::unique_ptr<TrackingStore> store_;
    FunnelTable funnels_;
    std::atomic<unsigned long> freshPairs_{0};
    TuneTable tune_;
    std::string config_ = "[]";
    std::unique_ptr<httplib::Server> http_;
    std::mutex logMutex_;
};

}  // namespace quill::apiserver
