#pragma once
#include <cstdint>

namespace quill {

// The ticket a successful review request hands out; launching the flow uses it up.
struct PlayReviewInfo {
    int64_t ticket = 0;  // 0: no ticket
};

}  // namespace quill
