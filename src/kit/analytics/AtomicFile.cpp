/*
 * Splits a file replacement between two threads: the caller's thread makes the folder and runs the
 * checks that can throw, then the contents go to DiskWriter::Main(). Write failures found later
 * wait there and are logged at the next Replace, Read or Flush. Read asks the writer for queued
 * contents before it looks at the disk.
 */
#include "kit/analytics/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/DiskWriter.h"

namespace quill {

namespace {

// Reads errno, so call it straight after the failing system call.
std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// Failures of earlier replacements, found on the writer thread.
void LogWriterErrors() {
    for (const std::string& e : DiskWriter::Main().TakeErrors()) Debug::LogError(e);
}

// What open(2) of the temporary file would refuse, found without writing anything.
void CheckWritable(const std::filesystem::path& file) {
    const std::filesystem::path temp = file.string() + ".tmp";
    struct stat st {};
    if (::stat(temp.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            throw std::runtime_error(SystemError("cannot write", temp));
        }
    } else if (errno != ENOENT) {
        throw std::runtime_error(SystemError("cannot write", temp));
    }
    // A bare file name has an empty parent path, and access(2) fails on an empty path, so "."
    // stands in. Creating and renaming entries in a folder needs both write and search permission
    // on it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error(SystemError("cannot write", temp));
}

// What Replace does before handing the contents over.
void PrepareReplace(const std::filesystem::path& file) {
    LogWriterErrors();
    std::error_code ec;
    // The error is dropped here because CheckWritable then fails on the missing folder and throws
    // with the system's reason.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec))
        std::filesystem::create_directories(file.parent_path(), ec);
    CheckWritable(file);
}

}  // namespace

void AtomicFile::Replace(const std::filesystem::path& file, const std::string& text) {
    PrepareReplace(file);
    DiskWriter::Main().Replace(file, text);
}

void AtomicFile::Replace(const std::filesystem::path& file, std::function<std::string()> make) {
    PrepareReplace(file);
    DiskWriter::Main().Replace(file, DiskWriter::MakeText(std::move(make)));
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
    LogWriterErrors();
    if (std::optional<std::string> pending = DiskWriter::Main().Pending(file)) return pending;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    // An empty file sets failbit on `text`, not on `in`, so it returns an empty string rather than
    // throwing.
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

void AtomicFile::Flush() {
    DiskWriter::Main().Flush();
    LogWriterErrors();
}

}  // namespace quill
