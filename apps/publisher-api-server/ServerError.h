#pragma once
#include <stdexcept>

namespace quill::apiserver {

// A setting or input file the server cannot start with; the message names the file and field.
class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quill::apiserver
