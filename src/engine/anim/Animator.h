#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs an AnimatorController on its object: parameters, the current state and its normalized
// time, transitions, animation events, and the IK pass. Steps once per frame in the Animators
// phase on scaled time (unscaled with UnscaledTime) times `speed`: first the state's time moves
// on and the events it passes fire, then the first transition whose conditions hold is taken
// (Any-state transitions first) and the triggers it tested are consumed; then the IK pass.
// Without a controller it keeps parameters but plays nothing.
class Animator : public Behaviour {
public:
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    ~Animator() override;

    // By resource path (the reflected `controller` field); throws ContentError. "" clears it.
    void SetController(const std::string& resourcePath);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    const std::string& controllerPath() const { return controllerPath_; }

    // Parameters. With a controller only its declared parameters exist (others are warned
    // about once and ignored); without one, the first set declares a parameter.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // a trigger reads as set or not
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // The current state ("" without a controller) and its normalized time (it keeps growing
    // past 1; a looping state's fraction is its place in the loop).
    const std::string& currentState() const;
    float normalizedTime() const { return time_; }
    bool IsInState(const std::string& state) const { return currentState() == state; }
    void Play(const std::string& state);
    void Play(const std::string& state, float normalizedTime);

    // IK goals, set by handlers during the IK pass. Weights go back to 0 at the start of each
    // pass, positions and rotations keep their last values.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position);
    Vector3 lookAtPosition() const { return lookAt_; }
    void SetLookAtWeight(float weight);
    float lookAtWeight() const { return lookAtWeight_; }
    // IK passes run so far.
    int ikPassCount() const { return ikPasses_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Param {
        std::string name;
        AnimatorController::ParamType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    Param* Find(const std::string& name, AnimatorController::ParamType type, const char* what);
    const Param* Peek(const std::string& name) const;
    bool Holds(const AnimatorController::Condition& c) const;
    void Enter(int state, float normalizedTime);
    void FireEvents(const AnimatorController::State& s, float from, float to);
    void Fire(const AnimatorController::State& s, const AnimatorController::AnimationEvent& e);
    // One frame of the state machine, then the IK pass.
    void Step(float deltaTime);
    void RunIKPass();

    std::shared_ptr<const AnimatorController> controller_;
    std::string controllerPath_;
    std::vector<Param> params_;
    mutable std::set<std::string> warned_;
    int state_ = -1;
    float time_ = 0;
    unsigned entered_ = 0;  // counts state entries, so a handler's Play stops older events
    Goal goals_[4];
    Vector3 lookAt_;
    float lookAtWeight_ = 0;
    int ikPasses_ = 0;
    std::vector<Ref<Component>> ikHandlers_;  // storage kept between passes
    bool tracked_ = false;
};

}  // namespace quill
