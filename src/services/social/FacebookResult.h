#pragma once
#include <functional>
#include <string>

namespace quill {

// What the Facebook service answers a dialog, a login or a Graph request with.
struct FacebookResult {
    std::string error;  // empty when the call worked
    bool cancelled = false;
    std::string rawResult;  // the service's JSON answer; empty when there is none
};

using FacebookCallback = std::function<void(const FacebookResult&)>;

}  // namespace quill
