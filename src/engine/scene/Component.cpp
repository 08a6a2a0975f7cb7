/*
 * Lets a component act on its game object, its scheduled calls and its registered methods. Every
 * accessor tolerates a component with no game object and falls back to an empty or false answer.
 * Delayed calls and routines are handed to the Scheduler with this component as the owner, and
 * methods given by name are looked up in the type's method table. StartCoroutine logs a refusal
 * and returns a handle with id 0, while CallMethod throws.
 */
#include "engine/scene/Component.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "engine/script/Scheduler.h"

namespace quill {

Component::~Component() = default;

std::string Component::objectName() const {
    return go_ ? go_->name : std::string();
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& Component::name() const {
    static const std::string none;
    return go_ ? go_->name : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return go_ ? go_->tag : none;
}

bool Component::CompareTag(const std::string& t) const {
    return go_ && go_->tag == t;
}

std::string Component::typeName() const {
    return type_ ? type_->name : std::string("Component");
}

// The flag is stored before World and then the component's own hook hear of it, so both see the
// new value. Setting the same value again notifies nobody.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World::Get().OnEnabledChanged(this);
    OnEnabledChanged();
}

// Reads live_ and not enabled_, so an enabled component whose OnEnable has not run yet answers
// false.
bool Component::isActiveAndEnabled() const {
    return live_;
}

void Component::Invoke(const std::string& method, float delay) {
    Scheduler::Get().Invoke(this, method, delay, -1);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    Scheduler::Get().Invoke(this, method, delay, rate);
}

// A null name covers all methods of this component; the overload below passes one name.
void Component::CancelInvoke() {
    Scheduler::Get().CancelInvoke(this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    Scheduler::Get().CancelInvoke(this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return Scheduler::Get().IsInvoking(this, &method);
}
bool Component::IsInvoking() const {
    return Scheduler::Get().IsInvoking(this, nullptr);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!go_ || !go_->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    return {Scheduler::Get().Start(this, std::move(routine))};
}

Coroutine Component::StartCoroutine(const std::string& method) {
    return StartCoroutine(method, Value());
}

Coroutine Component::StartCoroutine(const std::string& method, const Value& arg) {
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m || !m->returnsRoutine) {
        Debug::LogError("Coroutine '" + method + "' couldn't be started: " + typeName() +
                        " has no such routine");
        return {};
    }
    // Tested before m->call, so a refused start runs none of the method.
    if (!go_ || !go_->activeInHierarchy()) {
        Debug::LogError("Coroutine '" + method + "' couldn't be started because the game object '" +
                        name() + "' is inactive!");
        return {};
    }
    std::vector<Value> args;
    // A null argument is left out only for a method without parameters; one that has parameters
    // receives the null.
    if (!arg.isNull() || !m->params.empty()) args.push_back(arg);
    return {Scheduler::Get().Start(this, m->call(*this, args), method)};
}

void Component::StopCoroutine(const std::string& method) {
    Scheduler::Get().StopNamed(this, method);
}
void Component::StopCoroutine(Coroutine routine) {
    Scheduler::Get().Stop(routine.id);
}
void Component::StopAllCoroutines() {
    Scheduler::Get().StopAllOf(this);
}

// The method runs before the activity check, which concerns only a returned routine: a plain
// method also works on an inactive object.
void Component::CallMethod(const std::string& method, const std::vector<Value>& args) {
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m) throw std::invalid_argument(typeName() + " has no method '" + method + "'");
    Routine r = m->call(*this, args);
    if (m->returnsRoutine && r.valid()) {
        if (!go_ || !go_->activeInHierarchy())
            throw std::runtime_error("routine '" + method +
                                     "' couldn't be started because the game object '" + name() +
                                     "' is inactive");
        Scheduler::Get().Start(this, std::move(r), method);
    }
}

}  // namespace quill

namespace quill {
namespace {
// Writing "enabled" goes through SetEnabled, so a change made by field name sends the same
// notices.
Registration<Component, void> componentType("Component", [](auto& t) {
    t.template Property<bool>(
        "enabled", [](const Component& c) { return c.enabled(); },
        [](Component& c, bool on) { c.SetEnabled(on); });
});
Registration<Behaviour, Component> behaviourType("Behaviour", [](auto&) {});
}  // namespace
}  // namespace quill
