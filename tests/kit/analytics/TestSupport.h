#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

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

}  // namespace quill::test
