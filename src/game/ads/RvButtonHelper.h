#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A marker scenes put on rewarded-video buttons; it has no behaviour of its own (and so costs
// nothing per frame).
class RvButtonHelper : public Behaviour {};

}  // namespace quill
