#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace quill {

// Whole-file reads and replacements for the kit's small stores in the data folder. A
// replacement goes to "<file>.tmp", is flushed to disk and renamed over the file, so a crash
// or a failed write leaves either the old file or the new one, never a torn one.
class AtomicFile {
public:
    // Writes `text` as the new contents of `file` (its folder is made when missing). Throws
    // std::runtime_error naming the file and the system's reason; the old file is then untouched.
    static void Replace(const std::filesystem::path& file, const std::string& text);
    // The contents; nothing when there is no such file. Throws std::runtime_error when it
    // exists but cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace quill
