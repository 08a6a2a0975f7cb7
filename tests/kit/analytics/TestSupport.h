#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../KitTestContent.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"

namespace quill::test {

// Every log line while alive, logger on or off.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    // Lines of that level holding `part`.
    size_t Count(LogLevel level, const std::string& part) const;
    // Every line joined, for failure messages.
    std::string All() const;
    void Clear() { lines_.clear(); }

private:
    int id_ = 0;
    std::vector<Line> lines_;
};

// A fresh folder under the system's temp folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);

// A fresh run of the kit's analytics for each test: an empty world, content and data folders of
// its own with a settings asset holding the test's secret, local service clients, an HTTP
// client of its own (so default headers never leak between tests) and an empty journal.
class KitTest : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "Qv7nR2xK9pL4sT8w";

    void SetUp() override;
    void TearDown() override;

    // Overrides one field of "VornixSettings" for this test (read again on next use).
    void Setting(const std::string& field, nlohmann::json value);
    // Ticks frames until `done` holds or about 10 s of wall time pass; false then.
    bool TickUntil(const std::function<bool()>& done);
    // The journal's tracking entries, in order.
    std::vector<nlohmann::json> TrackingEntries() const;

    std::unique_ptr<KitTestContent> content_;
    std::filesystem::path dir_;  // the data folder
    std::unique_ptr<HttpClient> http_;
};

}  // namespace quill::test
