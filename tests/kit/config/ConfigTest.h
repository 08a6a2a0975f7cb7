#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../KitTestContent.h"
#include "ConfigServer.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"

namespace quill::test {

// A fresh world and kit for each test: content and data folders of its own with a settings
// asset pointing at the test's ConfigServer, an HTTP client of its own, GameAnalytics recorded
// by a double, the remote config's clock at kNow, and every log line.
class ConfigTest : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "Qv7nR2xK9pL4sT8w";
    // 2030-01-01T09:00:00Z
    static constexpr int64_t kNow = 1893488400;

    void SetUp() override;
    void TearDown() override;

    // The remote config as at a new launch: helpers reset, the bootstrap's ten switches
    // registered (the cache file stays).
    void NewRun();
    // One fetch, ticked until its callback ran (false after about 10 s of wall time).
    bool Fetch();
    bool TickUntil(const std::function<bool()>& done);

    void WriteCache(const std::string& text) const;
    std::string ReadCache() const;
    // GameAnalytics design events so far, ids only, in order.
    std::vector<std::string> DesignEvents() const;
    // Log lines holding `part`.
    size_t Logged(const std::string& part) const;
    std::string AllLogs() const;

    std::unique_ptr<KitTestContent> content_;
    std::unique_ptr<ConfigServer> server_;
    std::unique_ptr<HttpClient> http_;
    GameAnalyticsDouble* ga_ = nullptr;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    int callbacks_ = 0;

private:
    int capture_ = 0;
};

}  // namespace quill::test
