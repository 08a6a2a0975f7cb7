#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace quill {

// A small component for exercising the runner and the scenario language on the test scene:
// a counter that steps every frame, a clock of game time, fields of every kind the addresses
// reach (references, a list, a vector, a colour, an enum, a static, a read-only property),
// methods of zero to three arguments, a routine and an event.
class ScenarioProbe : public Behaviour {
public:
    enum class Mode { Idle, Busy, Done };

    std::string label;
    int count = 0;
    int step = 1;
    bool counting = true;
    float gameSeconds = 0;  // scaled time seen in Update
    float speed = 0;
    Vector3 offset;
    Color tint = Color::white();
    Mode mode = Mode::Idle;
    Ref<GameObject> target;
    Ref<ScenarioProbe> partner;
    std::vector<int> values;
    Event onPress;
    static inline int presses = 0;

    void Update() override;
    void Add(int amount) { count += amount; }
    void Press();
    void SetLabel(std::string text) { label = std::move(text); }
    void Configure(std::string text, int newStep);
    // The shape of an ad callback: a status, a text and a number.
    void Report(std::string status, std::string text, int amount);
    void Say(std::string text);
    void Throw();
    Routine CountAfter(float seconds);
};

}  // namespace quill
