#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/Value.h"

namespace quill {

class Component;

// One call stored in content: a method, found by name in the target's method table, with
// optional fixed arguments. This is how a button is wired to `Buttons("Next")`, and an ad's
// answer to `GoToNextLevel("success", "", 0)`.
struct PersistentCall {
    PersistentCall() = default;
    PersistentCall(uint64_t target_, std::string method_, bool hasArg_ = false, Value arg_ = {})
        : target(target_), method(std::move(method_)), hasArg(hasArg_), arg(std::move(arg_)) {}

    uint64_t target = 0;  // component instance id
    std::string method;
    bool hasArg = false;
    Value arg;                    // the first fixed argument
    std::vector<Value> moreArgs;  // the fixed arguments after the first (methods of several)

    std::vector<Value> FixedArgs() const;
    // Set instead of `target` for a call to a service that outlives scene loads: the first
    // live component of this type name, searched among all objects when the call runs.
    std::string targetType;
};

// A UI or animation event: persistent calls from content, then listeners added in code.
class Event {
public:
    // The component a call reaches now, or none (destroyed, or no service of that type).
    static Component* Resolve(const PersistentCall& call);

    std::vector<PersistentCall> calls;

    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    // Runs every call, each guarded: a throwing handler is logged and the rest still run.
    // `dynamicArg` is passed to calls that take an argument but stored none (value-changed events).
    void Invoke(const Value* dynamicArg = nullptr) const;
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_ = 1;
};

}  // namespace quill
