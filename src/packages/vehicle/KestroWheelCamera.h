#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Marks where the follow camera's wheel mode sits on a vehicle (low beside a wheel, looking
// forward). Its children are alternative places the game may move the camera to.
class KestroWheelCamera : public Behaviour {};

}  // namespace quill
