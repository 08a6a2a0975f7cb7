#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include "TrackingRecord.h"

struct sqlite3;

namespace quill::apiserver {

// The tracking posts received, one row per metric, in <data-dir>/tracking.db (SQLite, WAL).
// Safe to call from the server's worker threads.
class TrackingStore {
public:
    explicit TrackingStore(const std::filesystem::path& file);
    ~TrackingStore();
    TrackingStore(const TrackingStore&) = delete;
    TrackingStore& operator=(const TrackingStore&) = delete;

    // All metrics of the record in one transaction; throws ServerError naming the file.
    void Add(const TrackingRecord& record, const std::string& userAgent);

private:
    void Exec(const char* sql);
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace quill::apiserver
