#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace quill {

// One named event parameter: a text, a whole number or a number.
struct FirebaseParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    FirebaseParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    FirebaseParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    FirebaseParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    FirebaseParameter(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
    FirebaseParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

}  // namespace quill
