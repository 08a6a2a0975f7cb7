#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/script/Value.h"

namespace quill {

// A state machine an Animator runs: parameters, states (a clip name and its length), and
// transitions on parameter conditions and/or an exit time. One layer; transitions are instant
// (no cross-fades). Read from content/resources/<path>.json:
//   { "parameters": [ {"name": "Open", "type": "Trigger"},
//                     {"name": "right", "type": "Float", "default": 0} ],
//     "defaultState": "Closed", "ikPass": true,
//     "states": [ {"name": "Closed", "clip": "panel_closed", "length": 0.5, "loop": false,
//                  "speed": 1, "events": [ {"time": 1, "method": "OnClosed", "arg": "x"} ]} ],
//     "transitions": [ {"from": "Any", "to": "Open",
//                       "conditions": [ {"parameter": "Open", "mode": "If"} ]},
//                      {"from": "Open", "to": "Idle", "exitTime": 1} ] }
// Condition modes: If / IfNot (bool, trigger), Greater / Less (float, int), Equals / NotEqual
// (int). Event times are normalized (0..1 of the state's length).
class AnimatorController {
public:
    enum class ParamType { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Float;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct AnimationEvent {
        float time = 0;
        std::string method;
        bool hasArg = false;
        Value arg;
    };
    struct State {
        std::string name;
        std::string clip;
        float length = 1;  // seconds at speed 1
        float speed = 1;
        bool loop = false;
        std::vector<AnimationEvent> events;
    };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalized
    };

    std::string name;  // where it came from, for messages
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;
    bool ikPass = true;  // call the IK handlers of the animator's object each frame

    int FindState(const std::string& state) const;
    const Parameter* FindParameter(const std::string& parameter) const;
    // Throws std::invalid_argument when states, parameters and transitions do not fit together.
    void Validate() const;

    // The controller at content/resources/<path>.json, read once and kept. Throws ContentError
    // (file, then the state, transition or field) when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Builds one from text; `file` is used in messages.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& file,
                                                           const std::string& text);
    static void ClearCache();
};

}  // namespace quill
