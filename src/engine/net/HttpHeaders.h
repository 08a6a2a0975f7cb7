#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

// An ordered list of HTTP header fields with case-insensitive names. Used for the client's
// shared defaults, a request's own fields and a response's fields.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    // Replaces every field of that name (the first keeps its place) or appends one.
    // Throws std::invalid_argument for a name or value that would break the header block.
    void Set(const std::string& name, const std::string& value);
    // Appends even when the name is present (responses may repeat a field).
    void Add(const std::string& name, const std::string& value);
    // Removes every field of that name; false when there was none.
    bool Remove(std::string_view name);
    void Clear() { entries_.clear(); }

    bool Has(std::string_view name) const;
    // The first value of that name, or "" when absent.
    std::string Get(std::string_view name) const;

    // Every field of `over` replaces the fields of the same name here.
    void Override(const HttpHeaders& over);

    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    static bool SameName(std::string_view a, std::string_view b);

private:
    static void Check(const std::string& name, const std::string& value);
    std::vector<Entry> entries_;
};

}  // namespace quill
