/*
 * Records in a coroutine's promise what it is waiting for at the moment it suspends. The waits
 * store their kind and the current frame number, plus a time, predicate or child id where needed,
 * and the scheduler reads these fields to decide when to resume.
 */
#include "engine/script/Routine.h"

#include "engine/core/Time.h"
#include "engine/script/Scheduler.h"

namespace quill {

namespace {
void Suspend(Routine::Handle h, Routine::Wait w) {
    h.promise().wait = w;
    h.promise().suspendFrame = Time::frameCount;
}
}  // namespace

std::suspend_always Routine::promise_type::yield_value(std::nullptr_t) {
    wait = Wait::NextFrame;
    suspendFrame = Time::frameCount;
    return {};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) {
    uint64_t id = Scheduler::Get().StartChild(parent.promise().schedulerId, Routine(child));
    if (id == 0) return false;  // finished at once (or could not start): go on without waiting
    // Set only after StartChild returns: a child that ends inside that call finds the parent's
    // wait still None, so Finish does not resume a parent that is about to go on by itself.
    parent.promise().wait = Wait::Child;
    parent.promise().child = id;
    parent.promise().suspendFrame = Time::frameCount;
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::Seconds);
    h.promise().until = Time::time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::Until);
    h.promise().predicate = [until = Time::unscaledTime + seconds] {
        // The small tolerance keeps rounding in the sum from costing an extra frame.
        return Time::unscaledTime >= until - 1e-9;
    };
}

void WaitUntil::await_suspend(Routine::Handle h) {
    Suspend(h, Routine::Wait::Until);
    h.promise().predicate = std::move(predicate);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::NextFrame);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::EndOfFrame);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    Suspend(h, Routine::Wait::FixedUpdate);
}

}  // namespace quill
