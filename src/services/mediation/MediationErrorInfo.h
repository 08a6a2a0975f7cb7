#pragma once
#include <string>

namespace quill {

// Why a load or a display failed.
struct MediationErrorInfo {
    int code = 0;
    std::string message;
};

}  // namespace quill
