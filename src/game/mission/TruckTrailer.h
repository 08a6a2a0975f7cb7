#pragma once
#include "game/mission/TowedTrailer.h"

namespace quill {

// The trailer physics component the coupling looks up and switches (see TowedTrailer).
class TruckTrailer : public TowedTrailer {};

}  // namespace quill
