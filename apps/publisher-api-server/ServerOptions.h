#pragma once
#include <filesystem>
#include <string>

namespace quill::apiserver {

// The command line of the dev server.
struct ServerOptions {
    int port = 8080;  // 0 = any free port
    std::filesystem::path dataDir;
    std::filesystem::path secretFile;
    std::filesystem::path configFile;   // answer of /v1/abtests/<package>; none = "[]"
    std::filesystem::path tuneFile;     // values for /v1/game_tune/ask/<package>
    std::filesystem::path funnelsFile;  // funnel pairs answered to /v1/tracking
    // Every tracking post answered with a pair of a name not answered before, as a live
    // server hands out new funnel steps; the --funnels table is not used then.
    bool freshFunnelPairs = false;
    // Start of the signed remote-config address; empty = "http://" + the request's Host.
    std::string baseUrl;
};

}  // namespace quill::apiserver
