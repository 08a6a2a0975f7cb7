/*
 * Serves signed publisher requests over loopback HTTP, answering them from tables read once at
 * start. The constructor loads the secret, opens the store and registers the routes; Bind must
 * then succeed before Serve, which blocks until Stop. A signed request passes through Verify
 * before its handler touches the store or a table, and a handler that gets false back must return
 * at once, because the 401 is already written. The handler's remark reaches the logger through a
 * thread-local string, so both have to run on the same thread.
 */
#include "ApiServer.h"

#include <httplib.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>

#include "JsonFile.h"
#include "ServerError.h"
#include "UtcNow.h"
#include "VersionDocument.h"

namespace quill::apiserver {

namespace {

// Only line ends are stripped from the end: "abc\r\n" gives "abc", while a trailing space stays
// part of the key.
std::string ReadSecret(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServerError(file.string() + ": cannot read the secret file");
    struct stat st {};
    // Any group or other permission bit refuses the file: 0640 leaves 040 after the mask and
    // throws, 0600 leaves 0 and passes.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO))) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        throw ServerError(file.string() + ": the secret file can be read by others (mode " + mode +
                          "); make it its owner's alone: chmod 600 '" + file.string() + "'");
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // Tested after the stripping, so a file holding nothing but a line break is refused too.
    if (s.empty()) throw ServerError(file.string() + ": the secret file is empty");
    return s;
}

// A remark for the request's log line, set by the handler on the same worker thread.
thread_local std::string tNote;

void Reply(httplib::Response& rs, int status, const std::string& text) {
    rs.status = status;
    rs.set_content(text, "text/plain");
}

}  // namespace

ApiServer::ApiServer(const ServerOptions& options)
    : options_(options), http_(std::make_unique<httplib::Server>()) {
    const std::string secret = ReadSecret(options.secretFile);
    // Another length is only remarked on; the server still starts and verifies with that secret.
    if (secret.size() != 16)
        std::fprintf(stderr, "note: the secret in %s is %zu characters; the kit's is 16\n",
                     options.secretFile.c_str(), secret.size());
    verifier_ = std::make_unique<RequestVerifier>(secret);
    std::error_code ec;
    // An existing folder is no error here. This has to precede the store, since SQLite creates a
    // database file but not its folder.
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec)
        throw ServerError(options.dataDir.string() + ": cannot make the folder: " + ec.message());
    store_ = std::make_unique<TrackingStore>(options.dataDir / "tracking.db");
    // Without a file the table keeps no rows, so each event is answered with an empty text.
    if (!options.funnelsFile.empty()) funnels_ = FunnelTable::Load(options.funnelsFile);
    if (!options.tuneFile.empty()) tune_ = TuneTable::Load(options.tuneFile);
    if (!options.configFile.empty()) {
        const nlohmann::ordered_json j = JsonFile::Read(options.configFile);
        if (!j.is_array() && !j.is_object())
            throw ServerError(options.configFile.string() +
                              ": must be a list or an object of remote-config entries");
        // Serialised once, so an edit to the file shows only after a restart.
        config_ = j.dump();
    }
    Routes();
}

ApiServer::~ApiServer() = default;

void ApiServer::Routes() {
    httplib::Server& s = *http_;
    // 1u << 20 is 1,048,576 bytes; httplib refuses a longer body itself, before a handler sees it.
    s.set_payload_max_length(1u << 20);
    // A client that connects and then sends too little holds a worker until its read times
    // out: short timeouts and more workers than a handful of such clients, so one that is
    // slow (or idles on a kept-alive connection) never delays the others.
    s.set_keep_alive_timeout(1);
    s.set_read_timeout(1, 0);
    s.set_write_timeout(2, 0);
    // httplib takes ownership of the pool and deletes it when listening ends.
    s.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    s.Post("/v1/tracking", [this](const auto& rq, auto& rs) { Tracking(rq, rs); });
    // The group matches one path segment. The handler never reads it, so the package name changes
    // the signed address but not the answer.
    s.Get(R"(/v1/abtests/([^/]+))", [this](const auto& rq, auto& rs) { Abtests(rq, rs); });
    s.Post(R"(/v1/game_tune/ask/([^/]+))", [this](const auto& rq, auto& rs) { Tune(rq, rs); });
    VersionDocument::Route(s, options_.dataDir);
    // Takes what the handlers let through, such as a ServerError from the store, and answers 500.
    s.set_exception_handler([](const auto&, auto& rs, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Reply(rs, 500, "internal error: " + what);
    });
    s.set_logger([this](const auto& rq, const auto& rs) { LogLine(rq, rs); });
}

int ApiServer::Bind() {
    int port = options_.port;
    if (port == 0) {
        // Returns the port the system picked, or a negative number on failure, whereas
        // bind_to_port returns a bool.
        port = http_->bind_to_any_port("127.0.0.1");
        if (port < 0) throw ServerError("cannot bind 127.0.0.1 to a free port");
    } else if (!http_->bind_to_port("127.0.0.1", port)) {
        throw ServerError("cannot bind 127.0.0.1:" + std::to_string(port));
    }
    return port;
}

bool ApiServer::Serve() {
    return http_->listen_after_bind();
}

// Has no effect until Serve is listening, so an early caller must repeat it, as main's waiter
// does.
void ApiServer::Stop() {
    http_->stop();
}

// The log never shows header values (Authorization) nor the secret; a refusal's reason is the
// answer's own text.
void ApiServer::LogLine(const httplib::Request& rq, const httplib::Response& rs) {
    std::string line = UtcNow() + " " + rq.remote_addr + " " + rq.method + " " + rq.path + " " +
                       std::to_string(rs.status) + " in=" + std::to_string(rq.body.size()) +
                       " out=" + std::to_string(rs.body.size());
    if (rs.status >= 400) line += " (" + rs.body.substr(0, 200) + ")";
    // The exchange empties the note; otherwise the next request on this worker would log it again.
    if (!tNote.empty()) line += " note: " + std::exchange(tNote, "");
    // The line is built before locking, so workers wait for each other only during the write.
    std::lock_guard lock(logMutex_);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

bool ApiServer::Verify(const httplib::Request& rq, httplib::Response& rs, const char* scheme,
                       const std::string& message) {
    // A missing header arrives as an empty string and is left to Check to refuse.
    const std::string why = verifier_->Check(rq.get_header_value("Authorization"), scheme, message);
    if (why.empty()) return true;
    Reply(rs, 401, why);
    return false;
}

// The target keeps the query string and begins with a slash, so a baseUrl ending in one would
// double it and the signature would not match.
std::string ApiServer::SignedAddress(const httplib::Request& rq) const {
    if (!options_.baseUrl.empty()) return options_.baseUrl + rq.target;
    return "http://" + rq.get_header_value("Host") + rq.target;
}

void ApiServer::Tracking(const httplib::Request& rq, httplib::Response& rs) {
    if (!Verify(rq, rs, "hmac", rq.body)) return;
    TrackingRecord record;
    try {
        // Only parsing is inside the try: a bad body is the client's 400, a failing store becomes
        // a 500.
        record = TrackingRecord::Parse(rq.body);
    } catch (const ServerError& e) {
        Reply(rs, 400, e.what());
        return;
    }
    // The kit's serialiser writes the fields in order without whitespace; say when it did not.
    if (record.Canonical() != rq.body) tNote = "body is not the compact, ordered form";
    // Stored before answering, so a post that could not be saved never gets a pair.
    store_->Add(record, rq.get_header_value("User-Agent"));
    const TrackingRecord::Metric& m = record.metrics.front();
    if (options_.freshFunnelPairs) {
        // The atomic increment gives concurrent posts different numbers: pair1:on, then pair2:on.
        // Counting restarts with the process.
        Reply(rs, 200, "pair" + std::to_string(++freshPairs_) + ":on");
        return;
    }
    Reply(rs, 200, funnels_.Answer(m.evt, m.value));
}

void ApiServer::Abtests(const httplib::Request& rq, httplib::Response& rs) {
    // Checked before the signature, so the client learns of the missing field instead of getting a
    // puzzling 401.
    if (!rq.has_header("Host") && options_.baseUrl.empty()) {
        Reply(rs, 400, "no Host field to rebuild the signed address from");
        return;
    }
    if (!Verify(rq, rs, "HMAC", SignedAddress(rq))) return;
    rs.status = 200;
    rs.set_content(config_, "application/json");
}

void ApiServer::Tune(const httplib::Request& rq, httplib::Response& rs) {
    if (!Verify(rq, rs, "HMAC", rq.body)) return;
    try {
        // If Answer throws, the response is still untouched and the 400 below fills it.
        rs.set_content(tune_.Answer(rq.body), "application/json");
        rs.status = 200;
    } catch (const ServerError& e) {
        Reply(rs, 400, e.what());
    }
}

}  // namespace quill::apiserver
