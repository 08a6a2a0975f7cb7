#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quill {

// The one thread that writes the data folder's small files, so that no frame waits on a write
// or an fsync. Jobs run one at a time in the order they were posted. A whole-file replacement
// (`Replace`) is atomic on disk as AtomicFile's always was: "<file>.tmp" is written, fsynced and
// renamed over the file, so a kill leaves the old file or the new one, never a torn one.
//
// Reads see the last write: `Pending` gives the text a queued replacement will write. A second
// replacement of a file whose first has not started yet takes its place in the queue (only the
// newest text is worth writing). A replacement may also hand over a function that makes the text
// (from a snapshot it owns) instead of the text: the writer thread makes it, so serialising a
// store costs the main thread nothing, and replacements that a newer one takes the place of are
// never made at all. Failures are kept for the main thread (`TakeErrors`).
// The process-wide writer (`Main`) is flushed at exit; `Flush` waits for everything posted so
// far. Its thread does not cross a fork: a child process makes a writer of its own.
class DiskWriter {
public:
    DiskWriter();
    ~DiskWriter();  // runs what is queued, then stops the thread
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    static DiskWriter& Main();
    // Flush of the process-wide writer when it exists (it is not started for this).
    static void FlushMain();

    void Post(std::function<void()> job);
    void Replace(const std::filesystem::path& file, std::string text);
    // `make` runs on the writer thread, or on a thread asking for `Pending` before that; it may
    // run more than once, so it must only read what it owns. It must not throw.
    using MakeText = std::function<std::string()>;
    void Replace(const std::filesystem::path& file, MakeText make);
    std::optional<std::string> Pending(const std::filesystem::path& file) const;
    void Flush();
    // "cannot write <file>: <reason>" for every failed replacement since the last call.
    std::vector<std::string> TakeErrors();

    // The atomic replacement itself, on the calling thread. Throws std::runtime_error naming the
    // file and the system's reason; the old file is then untouched.
    static void ReplaceNow(const std::filesystem::path& file, const std::string& text);

private:
    struct Job {
        std::function<void()> run;  // empty for a replacement
        std::filesystem::path file;
    };
    // A queued replacement's contents: the text, or the function that makes it.
    struct Contents {
        std::string text;
        MakeText make;
        std::string Text() const { return make ? make() : text; }
    };
    void Queue(const std::filesystem::path& file, Contents contents);
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::map<std::filesystem::path, Contents> pending_;  // newest contents of queued replacements
    std::map<std::filesystem::path, Contents> writing_;  // the replacement being written
    std::vector<std::string> errors_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace quill
