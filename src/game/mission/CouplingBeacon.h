#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// On a trailer's coupling point whose renderer is the glowing column a driver backs the truck
// to: the column is shown only where the trailer is there to be coupled, not where it is a
// stage (car loading) or scenery (helicopter missions). The coupling itself hides it.
class CouplingBeacon : public Behaviour {
public:
    void Start() override;
    // Is a trailer coupled in this kind of mission?
    static bool Couples(const std::string& missionType);
};

}  // namespace quill
