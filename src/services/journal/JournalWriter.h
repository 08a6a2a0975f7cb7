#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/journal/JournalDatabase.h"

namespace quill {

// The journal's background thread: it owns the SQLite connection, opens the file and writes
// every batch handed to it in one transaction, so the main thread never touches the disk.
// Problems are kept as messages for the main thread to log (the log is not for other threads).
class JournalWriter {
public:
    struct Message {
        bool error;  // otherwise a notice (a damaged file moved aside)
        std::string text;
    };

    // Starts the thread; it opens `file` before anything else.
    JournalWriter(std::filesystem::path file, std::string run);
    // Writes everything submitted, then stops the thread.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Never waits for the disk: queues the rows and wakes the thread.
    void Submit(std::vector<JournalDatabase::Row> rows);
    // Blocks until the thread has tried to open the file; false when it could not.
    bool WaitOpened();
    // Blocks until every row submitted so far is written (or dropped after a failure).
    void WaitWritten();

    std::vector<Message> TakeMessages();
    const std::filesystem::path& file() const { return file_; }
    std::thread::id threadId() const { return thread_.get_id(); }
    // Ids of the threads that ran SQLite writes; tests check the main thread is not one.
    std::vector<std::thread::id> writingThreads() const;

private:
    void Run();

    const std::filesystem::path file_;
    const std::string run_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<JournalDatabase::Row> queued_;
    uint64_t submitted_ = 0;
    uint64_t finished_ = 0;
    bool opened_ = false;
    bool openTried_ = false;
    bool stop_ = false;
    std::vector<Message> messages_;
    std::vector<std::thread::id> writers_;
    std::thread thread_;
};

}  // namespace quill
