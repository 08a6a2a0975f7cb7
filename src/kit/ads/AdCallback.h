#pragma once
#include <functional>
#include <string>

namespace quill {

// What an ad request reports back: a status ("success", "fail" or, for rewarded videos,
// "succeeded" when the show call was accepted) with the request's string and int arguments.
// An empty callback is allowed and never called.
using AdCallback =
    std::function<void(const std::string& status, const std::string& argString, int argInt)>;

}  // namespace quill
