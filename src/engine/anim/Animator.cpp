/*
 * Plays one object's state machine: Step advances the current state's normalized time, fires the
 * animation events it passed, takes at most one transition and then runs the IK pass. Setters
 * write the named parameters that transition conditions test. Event and IK handlers may call back
 * into the animator, so stepping watches a counter raised on each state entry and drops work that
 * belongs to a state already left. AnimatorSystem holds the animator from OnEnable until OnDisable
 * or destruction.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/IAnimatorIKHandler.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "engine/script/Event.h"

namespace quill {

using PT = AnimatorController::ParamType;

namespace {
const char* TypeName(PT t) {
    switch (t) {
        case PT::Float:
            return "Float";
        case PT::Int:
            return "Int";
        case PT::Bool:
            return "Bool";
        case PT::Trigger:
            return "Trigger";
    }
    return "?";
}
// currentState() returns a reference, so it needs a string that outlives the call when there is no
// state.
const std::string kNoState;
// A huge speed must not turn one frame into thousands of calls.
constexpr int kMaxFiresPerStep = 16;
}  // namespace

Animator::~Animator() {
    // AnimatorSystem was given a raw pointer, so an animator still tracked must be removed before
    // its memory goes. The flag keeps this from repeating the removal done in OnDisable.
    if (tracked_) AnimatorSystem::Get().Remove(this);
}

void Animator::OnEnable() {
    if (!tracked_) AnimatorSystem::Get().Add(this);
    tracked_ = true;
}

void Animator::OnDisable() {
    if (tracked_) AnimatorSystem::Get().Remove(this);
    tracked_ = false;
}

void Animator::SetController(const std::string& resourcePath) {
    if (resourcePath.empty()) {
        SetController(std::shared_ptr<const AnimatorController>());
    } else {
        SetController(AnimatorController::Load(resourcePath));
    }
    // Stored last, because the overload called above clears controllerPath_.
    controllerPath_ = resourcePath;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Validated before any member changes, so an exception here would leave the previous
    // controller in place.
    if (controller) controller->Validate();
    controller_ = std::move(controller);
    controllerPath_.clear();
    params_.clear();
    warned_.clear();
    state_ = -1;
    time_ = 0;
    // Without a controller there is no state, and Find then creates parameters on demand.
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        params_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    Enter(controller_->defaultState, 0);
}

// ---- parameters ----

const Animator::Param* Animator::Peek(const std::string& name) const {
    // Unlike Find, Peek neither warns nor creates, so getters given an unknown name fall back to
    // false or 0.
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Returns the parameter a setter may write, or null after a warning when its kind does not fit.
// The pointer goes into params_, so use it before another parameter is added.
Animator::Param* Animator::Find(const std::string& name, PT type, const char* what) {
    auto warnOnce = [&](const std::string& message) {
        // Keyed by parameter name alone: a second kind of misuse of the same name stays silent
        // until SetController clears the set.
        if (warned_.insert(name).second)
            Debug::LogWarning("Animator on '" + this->name() + "': " + message);
    };
    for (Param& p : params_) {
        if (p.name != name) continue;
        // Bools and triggers share If/IfNot, so either setter may drive either kind.
        const bool boolish = (type == PT::Bool || type == PT::Trigger) &&
                             (p.type == PT::Bool || p.type == PT::Trigger);
        if (p.type == type || boolish || (type == PT::Float && p.type == PT::Int) ||
            (type == PT::Int && p.type == PT::Float))
            return &p;
        warnOnce(std::string(what) + " on " + TypeName(p.type) + " parameter '" + name + "'");
        return nullptr;
    }
    if (controller_) {
        warnOnce("parameter '" + name + "' does not exist");
        return nullptr;
    }
    // With no controller to declare parameters, the first setter call fixes the type.
    params_.push_back({name, type});
    return &params_.back();
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = Find(name, PT::Bool, "SetBool")) p->b = value;
}

bool Animator::GetBool(const std::string& name) const {
    const Param* p = Peek(name);
    return p && p->b;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = Find(name, PT::Float, "SetFloat")) {
        p->f = value;
        // Both number fields are kept in step, since Equals and NotEqual read the integer even for
        // a Float parameter. Setting 2.7 stores i = 2, and GetFloat on an Int parameter then
        // returns 2.
        p->i = int(value);
    }
}

float Animator::GetFloat(const std::string& name) const {
    const Param* p = Peek(name);
    return !p ? 0.0f : p->type == PT::Int ? float(p->i) : p->f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = Find(name, PT::Int, "SetInteger")) {
        p->i = value;
        p->f = float(value);
    }
}

int Animator::GetInteger(const std::string& name) const {
    const Param* p = Peek(name);
    return !p ? 0 : p->type == PT::Float ? int(p->f) : p->i;
}

void Animator::SetTrigger(const std::string& name) {
    if (Param* p = Find(name, PT::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = Find(name, PT::Trigger, "ResetTrigger")) p->b = false;
}

// ---- states ----

const std::string& Animator::currentState() const {
    return controller_ && state_ >= 0 ? controller_->states[state_].name : kNoState;
}

void Animator::Play(const std::string& state) {
    Play(state, 0);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Debug::LogWarning("Animator on '" + name() + "': no state '" + state + "'");
        return;
    }
    Enter(i, normalizedTime);
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    time_ = normalizedTime;
    // Counts entries rather than comparing states, so that re-entering the same state is noticed
    // as well.
    ++entered_;
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    using M = AnimatorController::Mode;
    const Param* p = Peek(c.parameter);
    // A missing parameter fails every mode, IfNot and NotEqual included.
    if (!p) return false;
    const float v = p->type == PT::Int ? float(p->i) : p->f;
    switch (c.mode) {
        case M::If:
            return p->b;
        case M::IfNot:
            return !p->b;
        case M::Greater:
            return v > c.threshold;
        case M::Less:
            return v < c.threshold;
        case M::Equals:
            // The threshold is truncated, so 2.9 compares as 2.
            return p->i == int(c.threshold);
        case M::NotEqual:
            return p->i != int(c.threshold);
    }
    return false;
}

void Animator::Fire(const AnimatorController::State& s,
                    const AnimatorController::AnimationEvent& e) {
    // Like a message to the object: every component with a method of that name receives it.
    Event call;
    // Calls are collected first and invoked after the loop, so a receiver that adds or removes
    // components cannot disturb the iteration.
    for (const auto& c : gameObject()->components()) {
        if (!c->alive() || !c->type() || !c->type()->FindMethod(e.method)) continue;
        call.calls.push_back({c->GetInstanceID(), e.method, e.hasArg, e.arg});
    }
    if (call.calls.empty()) {
        Debug::LogError("Animation event '" + e.method + "' of state '" + s.name + "' (" +
                        controller_->name + ") on '" + name() + "' has no receiver");
        return;
    }
    call.Invoke();
}

void Animator::FireEvents(const AnimatorController::State& s, float from, float to) {
    // Half-open [from, to): consecutive frames share no point, so each time fires once per pass.
    const unsigned entry = entered_;
    for (const auto& e : s.events) {
        int times = 0;
        if (s.loop) {
            // Loop passes k = 0, 1, ... put the event at k + time.
            const float first = std::max(0.0f, std::ceil(from - e.time));
            times = std::min(kMaxFiresPerStep, int(std::ceil(to - e.time) - first));
        } else {
            times = (e.time >= from && e.time < to) ? 1 : 0;
        }
        for (int k = 0; k < times; ++k) {
            Fire(s, e);
            // A receiver may have entered a state, disabled the animator or removed the
            // controller; the remaining events are then dropped.
            if (entered_ != entry || !isActiveAndEnabled() || !controller_) return;
        }
    }
}

void Animator::Step(float deltaTime) {
    if (controller_ && state_ >= 0) {
        // The shared pointer also keeps s valid while event handlers run.
        auto keep = controller_;  // a handler may swap the controller
        const AnimatorController::State& s = keep->states[state_];
        const float from = time_;
        // Time is a fraction of the state's length: 0.5 s at speed 1 in a 2 s state adds 0.25. It
        // is not wrapped at 1, so loop passes accumulate. A zero delta fires no events but still
        // checks transitions.
        if (deltaTime > 0) time_ += deltaTime * s.speed / s.length;
        const unsigned entry = entered_;
        FireEvents(s, from, time_);
        // A Play call raises entered_, while removing the controller changes only the pointer, so
        // both are compared. In either case the transitions wait for the next step.
        if (entered_ == entry && controller_ == keep) {
            for (const auto& t : keep->transitions) {
                // Any-state transitions are skipped when they lead to the current state, which
                // would otherwise restart it while their conditions hold.
                if (t.from != state_ &&
                    !(t.from == AnimatorController::kAnyState && t.to != state_))
                    continue;
                if (t.hasExitTime && time_ < t.exitTime) continue;
                // Stays true for a transition without conditions, which is then taken as soon as
                // any exit time is reached.
                bool all = true;
                for (const auto& c : t.conditions) all = all && Holds(c);
                if (!all) continue;
                // Only the transition taken consumes its triggers; a trigger that matched nothing
                // stays set for later steps.
                for (const auto& c : t.conditions)
                    for (Param& p : params_)
                        if (p.name == c.parameter && p.type == PT::Trigger) p.b = false;
                Enter(t.to, 0);
                // List order is priority: the first transition that passes wins.
                break;
            }
        }
    }
    // Checked again because an event handler may have removed the controller or disabled the
    // animator.
    if (controller_ && controller_->ikPass && isActiveAndEnabled()) RunIKPass();
}

// ---- IK ----

void Animator::RunIKPass() {
    // Weights last for one pass, so handlers must set them each time. Positions and rotations keep
    // their values.
    for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0;
    lookAtWeight_ = 0;
    ++ikPasses_;
    // Takes over the previous pass's buffer to reuse its capacity, while the list being walked
    // stays local.
    std::vector<Ref<Component>> handlers = std::move(ikHandlers_);
    handlers.clear();
    for (const auto& c : gameObject()->components())
        if (c->isActiveAndEnabled() && dynamic_cast<IAnimatorIKHandler*>(c.get()))
            handlers.emplace_back(c.get());
    for (auto& r : handlers) {
        Component* c = r.get();
        // An earlier handler may have destroyed or disabled this one since the list was gathered.
        if (!c || !c->isActiveAndEnabled()) continue;
        World::Guarded([&] { dynamic_cast<IAnimatorIKHandler*>(c)->OnAnimatorIK(0); },
                       [&] { return c->typeName() + ".OnAnimatorIK on '" + c->name() + "'"; });
    }
    ikHandlers_ = std::move(handlers);
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[int(goal)].position = position;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals_[int(goal)].position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[int(goal)].positionWeight = Mathf::Clamp01(weight);
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_[int(goal)].positionWeight;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[int(goal)].rotation = rotation;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals_[int(goal)].rotation;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[int(goal)].rotationWeight = Mathf::Clamp01(weight);
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_[int(goal)].rotationWeight;
}
void Animator::SetLookAtPosition(const Vector3& position) {
    lookAt_ = position;
}
void Animator::SetLookAtWeight(float weight) {
    lookAtWeight_ = Mathf::Clamp01(weight);
}

namespace {
Registration<Animator, Behaviour> animatorType("Animator", [](auto& t) {
    // Assigning the path goes through SetController, so it also loads the controller and enters
    // its default state.
    t.template Property<std::string>(
        "controller", [](const Animator& a) { return a.controllerPath(); },
        [](Animator& a, const std::string& path) { a.SetController(path); });
    t.Field("speed", &Animator::speed);
    t.Field("updateMode", &Animator::updateMode, {"Normal", "UnscaledTime"});
    t.template ReadOnly<std::string>("currentState",
                                     [](const Animator& a) { return a.currentState(); });
    t.template ReadOnly<float>("normalizedTime",
                               [](const Animator& a) { return a.normalizedTime(); });
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("SetBool", &Animator::SetBool);
    t.Method("SetFloat", &Animator::SetFloat);
    t.Method("SetInteger", &Animator::SetInteger);
    // Play is overloaded, so the cast picks the version taking only a state name.
    t.Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
});
}  // namespace

}  // namespace quill
