/*
 * Holds delayed method calls and running routines in two lists and moves them on as the frame
 * reaches their phase. A routine runs at once to its first wait; later passes resume it when that
 * wait is met, and when it ends, a parent waiting on it goes on. Stopping or cancelling only marks
 * an entry, and the erasing is left to Sweep and to the end of RunDueInvokes, so positions hold
 * while script code runs.
 */
#include "engine/script/Scheduler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace quill {

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

void Scheduler::Clear() {
    for (auto& e : routines_)
        if (e->handle) e->handle.destroy();
    routines_.clear();
    calls_.clear();
}

// ---- delayed calls ----

void Scheduler::Invoke(Component* c, const std::string& method, double delay, double rate) {
    // The owner is kept by id and looked up again when the call is due, so it may be destroyed in
    // between. A negative delay counts as 0.
    calls_.push_back({c->GetInstanceID(), method, Time::time + std::max(0.0, delay), rate});
}

// A null method matches all calls of the component.
void Scheduler::CancelInvoke(const Component* c, const std::string* method) {
    for (auto& call : calls_)
        if (call.owner == c->GetInstanceID() && (!method || call.method == *method))
            call.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* c, const std::string* method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.owner == c->GetInstanceID() &&
               (!method || call.method == *method);
    });
}

void Scheduler::RunDueInvokes() {
    // Calls added while running wait for the next frame.
    size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].due > Time::time) continue;
        // Copied because the called method may schedule more calls and make the vector move its
        // storage.
        Call call = calls_[i];
        if (call.rate >= 0) {
            // Counts from the due time, not from now, so lateness does not add up: due at 2.0 with
            // rate 0.5 and run at 2.1, it is next due at 2.5. The floor makes a rate of 0 still
            // advance. Rescheduling comes before the call, so a method that cancels itself stays
            // cancelled.
            calls_[i].due += std::max(call.rate, 1e-6);
        } else {
            calls_[i].cancelled = true;
        }
        auto* c = dynamic_cast<Component*>(Object::FindById(call.owner));
        if (!c) {
            calls_[i].cancelled = true;
            continue;
        }
        World::Guard(c->typeName() + "." + call.method + " on '" + c->name() + "'",
                     [&] { c->CallMethod(call.method); });
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

// ---- routines ----

uint64_t Scheduler::Start(Component* owner, Routine routine, const std::string& name) {
    if (!routine.valid()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = next_++;
    e->owner = owner->GetInstanceID();
    e->object = owner->gameObject() ? owner->gameObject()->GetInstanceID() : 0;
    e->name = name;
    e->ownerLabel = owner->typeName() + " on '" + owner->name() + "'";
    e->handle = routine.release();
    // Must be set before Resume, since a routine that awaits a child at once passes this id to
    // StartChild.
    e->handle.promise().schedulerId = e->id;
    // The entry lives on the heap, so this pointer holds when the routine starts others and
    // routines_ grows.
    Entry* raw = e.get();
    routines_.push_back(std::move(e));
    Resume(*raw);
    return raw->done ? 0 : raw->id;
}

// The child takes over the parent's owner and object, so stopping by either reaches it too. A
// result of 0 tells the awaiting parent not to suspend.
uint64_t Scheduler::StartChild(uint64_t parentId, Routine routine) {
    Entry* parent = Find(parentId);
    if (!parent || !routine.valid()) return 0;
    auto* owner = dynamic_cast<Component*>(Object::FindById(parent->owner));
    if (!owner) return 0;
    auto e = std::make_unique<Entry>();
    e->id = next_++;
    e->owner = parent->owner;
    e->object = parent->object;
    e->parent = parentId;
    e->ownerLabel = parent->ownerLabel;
    e->handle = routine.release();
    e->handle.promise().schedulerId = e->id;
    Entry* raw = e.get();
    routines_.push_back(std::move(e));
    Resume(*raw);
    return raw->done ? 0 : raw->id;
}

Scheduler::Entry* Scheduler::Find(uint64_t id) {
    for (auto& e : routines_)
        if (e->id == id && !e->done) return e.get();
    return nullptr;
}

void Scheduler::Resume(Entry& e) {
    if (e.done) return;
    auto h = e.handle;
    // Cleared before running, so the wait that was just met cannot match again while the routine
    // runs.
    h.promise().wait = Routine::Wait::None;
    World::Guard(
        "routine " + (e.name.empty() ? std::string("<unnamed>") : e.name) + " of " + e.ownerLabel,
        [&] { h.resume(); });
    // The promise catches what the coroutine body throws, so the guard above does not see it.
    // Rethrowing inside a second guard gets it logged; the routine then counts as finished and a
    // waiting parent goes on.
    if (h.promise().error) {
        auto err = std::exchange(h.promise().error, nullptr);
        World::Guard("routine of " + e.ownerLabel, [&] { std::rethrow_exception(err); });
        Finish(e);
        return;
    }
    if (h.done()) Finish(e);
}

void Scheduler::Finish(Entry& e) {
    // A routine stopped during its own run is already done here, so it does not wake a parent.
    if (e.done) return;
    e.done = true;
    uint64_t id = e.id;
    // A parent waiting on this routine goes on in the same pass.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Indexed because a resumed parent may start routines and grow the list.
        Entry& p = *routines_[i];
        if (!p.done && p.handle.promise().wait == Routine::Wait::Child &&
            p.handle.promise().child == id) {
            Resume(p);
        }
    }
}

void Scheduler::Stop(uint64_t id) {
    for (auto& e : routines_) {
        if (e->id == id && !e->done) {
            e->done = true;
            for (auto& c : routines_)
                if (c->parent == id) Stop(c->id);
        }
    }
}

// Matches top-level routines only; their children are stopped through Stop.
void Scheduler::StopNamed(const Component* owner, const std::string& name) {
    for (auto& e : routines_)
        if (!e->done && e->owner == owner->GetInstanceID() && e->parent == 0 && e->name == name)
            Stop(e->id);
}

void Scheduler::StopAllOf(const Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner->GetInstanceID()) e->done = true;
}

void Scheduler::StopAllOfObject(uint64_t gameObjectId) {
    for (auto& e : routines_)
        if (e->object == gameObjectId) e->done = true;
}

void Scheduler::Forget(const Component* c) {
    StopAllOf(c);
    CancelInvoke(c, nullptr);
}

template <class Pred>
void Scheduler::RunWhere(Pred ready) {
    // Routines started during this pass have already run to their first wait and are left for a
    // later pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = routines_[i].get();
        if (e->done) continue;
        auto& p = e->handle.promise();
        if (ready(p)) Resume(*e);
    }
    Sweep();
}

void Scheduler::RunFrame() {
    RunWhere([](Routine::promise_type& p) {
        // A routine that suspended in frame 10 resumes here in frame 11 at the earliest, even
        // after a wait of 0 seconds.
        if (p.suspendFrame >= Time::frameCount) return false;
        switch (p.wait) {
            case Routine::Wait::NextFrame:
                return true;
            case Routine::Wait::Seconds:
                return Time::time >= p.until - 1e-9;
            case Routine::Wait::Until: {
                // A predicate that throws is logged and counts as not yet true, so it is asked
                // again next frame.
                bool ok = false;
                World::Guarded([&] { ok = p.predicate && p.predicate(); },
                               [] { return std::string("routine wait condition"); });
                return ok;
            }
            // Child waits are resumed by Finish, and end-of-frame and fixed waits by their own
            // passes.
            default:
                return false;
        }
    });
}

void Scheduler::RunEndOfFrame() {
    RunWhere([](Routine::promise_type& p) { return p.wait == Routine::Wait::EndOfFrame; });
}

void Scheduler::RunFixed() {
    RunWhere([](Routine::promise_type& p) { return p.wait == Routine::Wait::FixedUpdate; });
}

// Frames of finished and stopped routines are destroyed here, after the pass, so one that stops
// itself is not destroyed while still running.
void Scheduler::Sweep() {
    std::erase_if(routines_, [](const std::unique_ptr<Entry>& e) {
        if (!e->done) return false;
        if (e->handle) e->handle.destroy();
        return true;
    });
}

size_t Scheduler::runningCount() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const std::unique_ptr<Entry>& e) { return !e->done; });
}

}  // namespace quill
