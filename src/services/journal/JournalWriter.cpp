/*
 * A background thread takes the rows queued by callers and writes them to the journal database.
 * Submit appends to `queued_` under `mutex_` and signals `wake_`; Run swaps the whole queue out,
 * inserts it unlocked and signals `done_`, on which both Wait calls sleep. Failures become
 * messages that TakeMessages hands over and clears.
 */
#include "services/journal/JournalWriter.h"

#include <algorithm>
#include <utility>

#include "engine/core/BackgroundThread.h"

namespace quill {

// `thread_` is declared last in the class, so the mutex, flags and queue exist before Run can
// touch them.
JournalWriter::JournalWriter(std::filesystem::path file, std::string run)
    : file_(std::move(file)), run_(std::move(run)), thread_([this] { Run(); }) {}

JournalWriter::~JournalWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void JournalWriter::Submit(std::vector<JournalDatabase::Row> rows) {
    if (rows.empty()) return;
    {
        std::lock_guard lock(mutex_);
        submitted_ += rows.size();
        if (queued_.empty()) {
            queued_ = std::move(rows);
        } else {
            std::move(rows.begin(), rows.end(), std::back_inserter(queued_));
        }
    }
    wake_.notify_one();
}

bool JournalWriter::WaitOpened() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return openTried_; });
    return opened_;
}

void JournalWriter::WaitWritten() {
    std::unique_lock lock(mutex_);
    // Fixed at the time of the call, so rows submitted later don't prolong the wait: with 5
    // submitted and 3 finished, it sleeps until 5.
    uint64_t target = submitted_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

std::vector<JournalWriter::Message> JournalWriter::TakeMessages() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

std::vector<std::thread::id> JournalWriter::writingThreads() const {
    std::lock_guard lock(mutex_);
    return writers_;
}

void JournalWriter::Run() {
    MarkBackgroundThread("journal");
    JournalDatabase db;
    std::string error, notice;
    bool ok = db.Open(file_, &error, &notice);
    {
        std::lock_guard lock(mutex_);
        opened_ = ok;
        openTried_ = true;
        if (!notice.empty()) messages_.push_back({false, notice});
        if (!ok) messages_.push_back({true, error + "; the journal is kept in memory only"});
    }
    done_.notify_all();

    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
        if (queued_.empty()) break;  // stopping, and everything is written
        std::vector<JournalDatabase::Row> batch = std::exchange(queued_, {});
        lock.unlock();
        bool written = ok && db.Insert(run_, batch, &error);
        lock.lock();
        // Quiet when the open failed, as that is already reported; the batch still counts as
        // finished below, or WaitWritten would hang.
        if (ok && !written) messages_.push_back({true, error});
        if (ok && std::ranges::find(writers_, std::this_thread::get_id()) == writers_.end())
            writers_.push_back(std::this_thread::get_id());
        finished_ += batch.size();
        done_.notify_all();
    }
}

}  // namespace quill
