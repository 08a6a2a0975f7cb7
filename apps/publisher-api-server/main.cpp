// The publisher API's dev server: signed tracking, remote config and tune answers on loopback.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "ApiServer.h"
#include "ServerError.h"

int main(int argc, char** argv) {
    quill::apiserver::ServerOptions o;
    CLI::App app{"Development server of the publisher API (binds 127.0.0.1 only)."};
    app.add_option("--port", o.port, "port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", o.dataDir, "folder of tracking.db")->required();
    app.add_option("--secret-file", o.secretFile, "file holding the signing secret")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--config", o.configFile, "JSON answered to /v1/abtests/<package>")
        ->check(CLI::ExistingFile);
    app.add_option("--tune", o.tuneFile, "JSON object of tune question name -> value")
        ->check(CLI::ExistingFile);
    app.add_option("--funnels", o.funnelsFile, "JSON list of funnel rows for /v1/tracking")
        ->check(CLI::ExistingFile);
    app.add_flag("--fresh-funnel-pairs", o.freshFunnelPairs,
                 "answer every tracking post with a new pair (\"pairN:on\") instead of --funnels");
    app.add_option("--base-url", o.baseUrl,
                   "address prefix the clients sign remote-config requests with "
                   "(default: http:// and the request's Host)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }

    // Signals go to one thread that stops the server; every other thread keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        quill::apiserver::ApiServer server(o);
        const int port = server.Bind();
        std::printf("listening on 127.0.0.1:%d\n", port);
        std::fflush(stdout);

        std::atomic<bool> done{false};
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            // A signal may come before Serve has started listening, when Stop does nothing yet.
            while (!done) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        const bool served = server.Serve();
        done = true;
        // Serve also ends without a signal when it fails; wake the waiter ourselves then.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        std::fprintf(stderr, "stopped\n");
        return served ? 0 : 1;
    } catch (const quill::apiserver::ServerError& e) {
        std::fprintf(stderr, "publisher-api-server: %s\n", e.what());
        return 2;
    }
}
