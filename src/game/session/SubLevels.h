#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

class Button;

// One mode's level grid: opens as many levels as the stored progress of the
// current mode allows (the challenge grid: the "Challenge" count + 1), the
// first time it becomes active in a menu visit and whenever the challenge menu
// asks again. Locks left in place are the scene's.
class SubLevels : public Behaviour {
public:
    std::vector<Ref<GameObject>> locks;
    std::vector<Ref<Button>> levelButtons;

    void Start() override;

    void OpenUnlockedLevels();
};

}  // namespace quill
