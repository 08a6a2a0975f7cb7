#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace quill {

// A waiting routine: a C++20 coroutine run by the Scheduler on scaled game time.
//   co_yield nullptr;                  next frame
//   co_await WaitForSeconds(2);        scaled seconds
//   co_await WaitForSecondsRealtime(2);  unscaled seconds (a frozen game still gets there)
//   co_await WaitUntil([&]{...});      until a predicate holds (checked once per frame)
//   co_await WaitForEndOfFrame();      after rendering, this frame
//   co_await WaitForFixedUpdate();     after the next physics step
//   co_await OtherRoutine();           runs it now, resumes when it ends
class Routine {
public:
    enum class Wait { None, NextFrame, Seconds, Until, EndOfFrame, FixedUpdate, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;          // Seconds: Time::time to resume at
        int64_t suspendFrame = 0;  // never resumes in the frame it suspended (but EndOfFrame)
        std::function<bool()> predicate;
        uint64_t child = 0;  // Child: scheduler id of the awaited routine
        std::exception_ptr error;
        uint64_t schedulerId = 0;  // set when the scheduler runs it

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always yield_value(std::nullptr_t);

        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;  // owned until handed to the scheduler
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<promise_type> parent);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
        template <class A>
        A&& await_transform(A&& a) {
            return std::forward<A>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{child.release()};
}

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Counts Time::unscaledTime, so time scale 0 does not hold it; resumes on the first frame at
// or after the mark (checked where predicates are).
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace quill
