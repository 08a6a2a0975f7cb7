#include "services/core/ServiceQueue.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace quill {

namespace {

struct Item {
    const void* owner;
    std::string what;
    std::function<void()> fn;
    double delay;
    double elapsed;
    uint64_t postedInPass;
};

struct QueueState {
    std::vector<Item> items;
    // Counts the hook's passes rather than frames, so a world reset (which rewinds the frame
    // counter) never strands a call.
    uint64_t pass = 0;
    bool running = false;
    bool clearedWhileRunning = false;
    std::vector<const void*> cancelledWhileRunning;
};

// Never destroyed: clients torn down during the exit still cancel their calls here.
QueueState& state() {
    static QueueState* s = new QueueState;
    return *s;
}

void RunDue() {
    QueueState& s = state();
    ++s.pass;
    std::vector<Item> due;
    for (size_t i = 0; i < s.items.size();) {
        Item& item = s.items[i];
        if (item.postedInPass >= s.pass) {
            ++i;
            continue;
        }
        item.elapsed += Time::unscaledDeltaTime;
        // A hair of slack so 15 frames of 1/60 s make a quarter of a second.
        if (item.elapsed + 1e-6 >= item.delay) {
            due.push_back(std::move(item));
            s.items.erase(s.items.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // Calls posted from these carry this pass's number, so they wait for the next one.
    s.running = true;
    s.clearedWhileRunning = false;
    s.cancelledWhileRunning.clear();
    for (Item& item : due) {
        if (s.clearedWhileRunning) break;
        if (std::ranges::find(s.cancelledWhileRunning, item.owner) != s.cancelledWhileRunning.end())
            continue;
        World::Guard(item.what, item.fn);
    }
    s.running = false;
    s.cancelledWhileRunning.clear();
}

// Installed while the program starts, so no hook is ever added from inside another hook.
const int hookId = World::Get().AddHook(World::Phase::Input, [] { RunDue(); });

}  // namespace

void ServiceQueue::Post(const void* owner, std::string what, std::function<void()> fn,
                        double delaySeconds) {
    (void)hookId;
    QueueState& s = state();
    s.items.push_back({owner, std::move(what), std::move(fn), delaySeconds, 0, s.pass});
}

void ServiceQueue::Cancel(const void* owner) {
    QueueState& s = state();
    std::erase_if(s.items, [owner](const Item& i) { return i.owner == owner; });
    if (s.running) s.cancelledWhileRunning.push_back(owner);
}

void ServiceQueue::Clear() {
    QueueState& s = state();
    s.items.clear();
    if (s.running) s.clearedWhileRunning = true;
}

size_t ServiceQueue::pending() {
    return state().items.size();
}

}  // namespace quill
