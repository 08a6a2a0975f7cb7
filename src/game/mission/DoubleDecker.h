#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Marks the double-decker bus; the mission logic finds the bus by its tag "DoubleDecker".
class DoubleDecker : public Behaviour {};

}  // namespace quill
