#pragma once

#include <stdexcept>
#include <string>

namespace quill {

// A malformed address string; the message names the address and the offending place.
class AddressError : public std::runtime_error {
public:
    explicit AddressError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quill
