#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RateGame;

// Counts the starts of its scene under "gameOpenCounter" and lets the rating prompt decide
// whether to open.
class RatingManager : public Behaviour {
public:
    static constexpr const char* kOpenCounterKey = "gameOpenCounter";

    Ref<RateGame> rateGame;

    void Start() override;
};

}  // namespace quill
