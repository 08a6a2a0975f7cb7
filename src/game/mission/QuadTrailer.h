#pragma once
#include "game/mission/TowedTrailer.h"

namespace quill {

// The same trailer physics as TruckTrailer under its own name; the mission and coupling logic
// look up only TruckTrailer.
class QuadTrailer : public TowedTrailer {};

}  // namespace quill
