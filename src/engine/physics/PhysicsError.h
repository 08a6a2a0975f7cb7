#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// Bad settings or a stale id handed to the physics layer. The message names the call and the
// field; the component layer adds the file and object it came from.
class PhysicsError : public std::invalid_argument {
public:
    explicit PhysicsError(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace quill
