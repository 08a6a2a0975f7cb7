/*
 * Replaces a whole file through a temporary neighbour, and reads one back as a string. Failures of
 * the system calls become exceptions whose text is built from errno, so that text has to be made
 * before another call can change errno.
 */
#include "kit/analytics/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quill {

namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take fewer bytes than asked: with 10 bytes and a first result of 4, the next
        // round sends the remaining 6 from offset 4.
        done += size_t(n);
    }
    return true;
}

}  // namespace

void AtomicFile::Replace(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    // A failure to make the folder is not reported here; it shows up as the failed open below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(SystemError("cannot write", temp));
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const std::string writeError = written ? "" : SystemError("cannot write", temp);
    ::close(fd);
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = written ? SystemError("cannot replace", file) : writeError;
        ::unlink(temp.c_str());
        throw std::runtime_error(why);
    }
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    // An empty file sets failbit on the string stream and not on the input, so it comes back as an
    // empty string.
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace quill
