/*
 * Runs an event's stored calls and then its code listeners, and converts the stored calls to and
 * from Value. Invoke looks up the target afresh each time it runs, by instance id or by type name,
 * and then calls the method by name. To and From share one layout, so a change to one needs the
 * same change in the other; listeners added in code are not part of it.
 */
#include "engine/script/Event.h"

#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"

namespace quill {

// Ids only count up, so the id of a removed listener is not handed out again by this event.
int Event::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
}

void Event::RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void Event::RemoveAllListeners() {
    listeners_.clear();
}

std::vector<Value> PersistentCall::FixedArgs() const {
    std::vector<Value> args;
    // hasArg alone decides: without it, arg and moreArgs are ignored whatever they hold.
    if (!hasArg) return args;
    args.reserve(1 + moreArgs.size());
    args.push_back(arg);
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    return args;
}

namespace {

// Active objects first, so a service that is switched off gives way to one that is on.
Component* FirstOfType(const TypeInfo& type) {
    // Remembers the first inactive match as a fallback while the search goes on, so an active
    // match under a later root still wins.
    Component* inactive = nullptr;
    for (GameObject* root : World::Get().AllRoots())
        for (Component* c : root->GetComponentsInChildren<Component>(true)) {
            if (!c->alive() || !c->type() || !c->type()->IsA(type)) continue;
            if (c->gameObject()->activeInHierarchy()) return c;
            if (!inactive) inactive = c;
        }
    return inactive;
}

}  // namespace

// A type name takes precedence over the id. The cast yields null when the id belongs to an object
// that is not a component.
Component* Event::Resolve(const PersistentCall& call) {
    if (call.targetType.empty()) return dynamic_cast<Component*>(Object::FindById(call.target));
    const TypeInfo* type = TypeRegistry::Find(call.targetType);
    return type ? FirstOfType(*type) : nullptr;
}

void Event::Invoke(const Value* dynamicArg) const {
    // Copies: a handler may rewire this event while it runs.
    auto calls_now = calls;
    auto listeners_now = listeners_;
    for (const PersistentCall& call : calls_now) {
        Component* target = Resolve(call);
        if (!target) {
            // A scene run without its services (a test, a scene opened on its own) still plays.
            if (!call.targetType.empty())
                Debug::LogWarning("no " + call.targetType + " for the call \"" + call.method +
                                  "\"");
            continue;  // destroyed targets are skipped, like a missing listener
        }
        World::Guard(target->typeName() + "." + call.method + " on '" + target->name() + "'", [&] {
            std::vector<Value> args = call.FixedArgs();
            // Stored arguments win over the event's own value. The value is passed only to a
            // method with exactly one parameter, so a slider sending 0.5 can also drive a method
            // that takes none.
            if (!call.hasArg && dynamicArg) {
                const MethodInfo* m =
                    target->type() ? target->type()->FindMethod(call.method) : nullptr;
                if (m && m->params.size() == 1) args.push_back(*dynamicArg);
            }
            target->CallMethod(call.method, args);
        });
    }
    for (auto& [id, fn] : listeners_now) World::Guard("event listener", fn);
}

// The kind of the first element tells From how to find the target. Method Next on id 7 with
// arguments 1 and 2 becomes [7, "Next", 1, 2].
Value ValueTraits<Event>::To(const Event& e) {
    std::vector<Value> calls;
    for (const PersistentCall& c : e.calls) {
        Value who = c.targetType.empty() ? Value::ObjectId(c.target) : Value::String(c.targetType);
        std::vector<Value> parts{who, Value::String(c.method)};
        for (Value& a : c.FixedArgs()) parts.push_back(std::move(a));
        calls.push_back(Value::List(std::move(parts)));
    }
    return Value::List(std::move(calls));
}

void ValueTraits<Event>::From(const Value& v, Event& out, const std::string& f) {
    if (v.kind == Value::Kind::Null) {
        out.calls.clear();
        return;
    }
    if (v.kind != Value::Kind::List) ThrowValueMismatch(f, "event", v);
    // Filled aside and moved in at the end, so a mismatch halfway leaves the event's existing
    // calls untouched.
    std::vector<PersistentCall> calls;
    for (const Value& c : v.list) {
        const bool byType =
            c.kind == Value::Kind::List && !c.list.empty() && c.list[0].kind == Value::Kind::String;
        if (c.kind != Value::Kind::List || c.list.size() < 2 ||
            (c.list[0].kind != Value::Kind::Object && !byType) ||
            c.list[1].kind != Value::Kind::String)
            ThrowValueMismatch(f, "persistent call", c);
        PersistentCall pc;
        if (byType)
            pc.targetType = c.list[0].s;
        else
            pc.target = c.list[0].id;
        pc.method = c.list[1].s;
        // Two elements mean no fixed argument. With exactly three, the range from begin() + 3 is
        // empty and so is moreArgs.
        if (c.list.size() > 2) {
            pc.hasArg = true;
            pc.arg = c.list[2];
            pc.moreArgs.assign(c.list.begin() + 3, c.list.end());
        }
        calls.push_back(std::move(pc));
    }
    out.calls = std::move(calls);
}

}  // namespace quill
