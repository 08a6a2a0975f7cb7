#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quill {

// Whole-file reads and replacements for the kit's small stores in the data folder. A
// replacement goes to "<file>.tmp", is flushed to disk and renamed over the file, so a crash
// or a failed write leaves either the old file or the new one, never a torn one. The writing
// itself happens on the data folder's writer thread (DiskWriter), so no frame waits on the disk;
// a read gives what the last replacement wrote, on disk yet or not.
class AtomicFile {
public:
    // Queues `text` as the new contents of `file` (its folder is made when missing). What can be
    // known without writing is checked here: throws std::runtime_error naming the file and the
    // system's reason when the replacement cannot even start (the old file is then untouched and
    // nothing is queued). A write that fails later on the writer thread is logged as an error.
    static void Replace(const std::filesystem::path& file, const std::string& text);
    // The same with a function making the text on the writer thread (DiskWriter::MakeText), for
    // stores whose serialisation should not cost the frame.
    static void Replace(const std::filesystem::path& file, std::function<std::string()> make);
    // The contents; nothing when there is no such file. Throws std::runtime_error when it
    // exists but cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& file);
    // Waits until every queued replacement is on disk (or has failed and been logged).
    static void Flush();
};

}  // namespace quill
