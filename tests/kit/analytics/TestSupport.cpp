#include "TestSupport.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quill::test {

LogCapture::LogCapture() {
    id_ = Debug::AddCapture([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveCapture(id_);
}

size_t LogCapture::Count(LogLevel level, const std::string& part) const {
    size_t n = 0;
    for (const Line& l : lines_)
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::All() const {
    std::string out;
    for (const Line& l : lines_) out += l.text + "\n";
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kitanalytics-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace quill::test
