#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// A small component for exercising the runner and the scenario language on the test scene:
// a counter that steps every frame, a method, a routine and an event.
class ScenarioProbe : public Behaviour {
public:
    std::string label;
    int count = 0;
    int step = 1;
    bool counting = true;
    Event onPress;

    void Update() override;
    void Add(int amount) { count += amount; }
    void Press() { onPress.Invoke(); }
    void SetLabel(std::string text) { label = std::move(text); }
    Routine CountAfter(float seconds);
};

}  // namespace quill
