/*
 * Moves file writes off the calling thread. Callers add jobs under mutex_, and Loop, on the
 * writer's own thread, takes them in order and runs them with the mutex released. A replacement's
 * contents pass from pending_ to writing_ to the disk, and Pending looks them up along that path.
 * While the mutex is free, each file in pending_ has exactly one job in queue_. Flush waits until
 * the queue is empty and no job is running.
 */
#include "engine/core/DiskWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/BackgroundThread.h"
#include "engine/core/FrameTally.h"

namespace quill {

namespace {

// Reads errno, so call it before another system call can change it.
std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// A write may take only part of the text: if 6 of 10 bytes go out, the next round asks for the
// last 4. An interrupted call is repeated, and a result of 0 counts as failure, so the loop cannot
// spin.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

void DiskWriter::ReplaceNow(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    // The error is not checked here, because a missing folder makes the open below fail with its
    // own reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(SystemError("cannot write", temp));
    // The data must be on disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Built now, since close and unlink may overwrite errno.
    const std::string writeError = written ? "" : SystemError("cannot write", temp);
    ::close(fd);
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = written ? SystemError("cannot replace", file) : writeError;
        ::unlink(temp.c_str());
        throw std::runtime_error(why);
    }
}

// thread_ is the last member declared, so the mutex, queue and flags exist before Loop first
// touches them.
DiskWriter::DiskWriter() : thread_([this] { Loop(); }) {}

DiskWriter::~DiskWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

namespace {
std::atomic<bool> mainStarted{false};
}  // namespace

void DiskWriter::FlushMain() {
    if (mainStarted) Main().Flush();
}

DiskWriter& DiskWriter::Main() {
    // Never destroyed, so code running at exit (other statics' destructors) may still use it.
    // What is queued is written by an exit handler, in the process that made the writer only:
    // its thread does not cross a fork.
    static DiskWriter* const writer = [] {
        auto* w = new DiskWriter;
        mainStarted = true;
        // Static, so that the exit handler can read it without a capture, which atexit would not
        // accept.
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() == owner) Main().Flush();
        });
        return w;
    }();
    return *writer;
}

void DiskWriter::Post(std::function<void()> job) {
    FrameTally::Count(FrameTally::DiskJobs);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), {}});
    }
    wake_.notify_one();
}

void DiskWriter::Replace(const std::filesystem::path& file, std::string text) {
    Queue(file, {std::move(text), {}});
}

void DiskWriter::Replace(const std::filesystem::path& file, MakeText make) {
    Queue(file, {{}, std::move(make)});
}

// If texts A and B are queued for one file before the writer gets to it, A adds the job and B only
// takes A's place in pending_, so the file is written once, with B.
void DiskWriter::Queue(const std::filesystem::path& file, Contents contents) {
    FrameTally::Count(FrameTally::DiskJobs);
    Contents replaced;  // destroyed after the lock is released
    {
        std::lock_guard lock(mutex_);
        auto [it, added] = pending_.try_emplace(file);
        replaced = std::exchange(it->second, std::move(contents));
        // Already queued and not started: that job writes the newest text when it runs.
        if (!added) return;
        queue_.push_back({{}, file});
    }
    wake_.notify_one();
}

std::optional<std::string> DiskWriter::Pending(const std::filesystem::path& file) const {
    Contents contents;
    {
        std::lock_guard lock(mutex_);
        // pending_ comes first because its contents are newer than those being written.
        if (auto it = pending_.find(file); it != pending_.end()) {
            contents = it->second;
        } else if (auto w = writing_.find(file); w != writing_.end()) {
            contents = w->second;
        } else {
            return std::nullopt;
        }
    }
    // Made outside the lock, so a slow `make` holds up neither the writer nor other callers.
    return contents.Text();
}

void DiskWriter::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as the last job leaves it before it runs. A job must not call
    // Flush, since it would wait for itself.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

std::vector<std::string> DiskWriter::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

void DiskWriter::Loop() {
    MarkBackgroundThread("disk writer");
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // stop_ alone does not end the loop; jobs still queued are run first.
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        Contents contents;
        if (!job.run) {
            auto it = pending_.find(job.file);
            contents = std::move(it->second);
            pending_.erase(it);
            // Readers keep seeing these contents until they are on disk.
            writing_[job.file] = contents;
        }
        // A replacement of the same file posted from here on finds no pending_ entry and queues a
        // new job.
        lock.unlock();
        std::string error;
        try {
            if (job.run) {
                job.run();
            } else {
                ReplaceNow(job.file, contents.make ? contents.make() : contents.text);
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Frees the text or snapshot while no one is waiting for the lock.
        contents = {};
        lock.lock();
        if (!job.run) writing_.erase(job.file);
        if (!error.empty()) errors_.push_back(std::move(error));
        // Cleared after the error is stored, so TakeErrors following a Flush sees it.
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace quill
