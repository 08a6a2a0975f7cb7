#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/Routine.h"

namespace quill {

class Component;

// Delayed calls by method name and waiting routines, on scaled game time.
class Scheduler {
public:
    static Scheduler& Get();
    void Clear();

    // Delayed calls.
    void Invoke(Component* c, const std::string& method, double delay, double rate);
    void CancelInvoke(const Component* c, const std::string* method);
    bool IsInvoking(const Component* c, const std::string* method) const;
    void RunDueInvokes();

    // Routines. Start runs the routine at once up to its first wait; returns its id, or 0 if it
    // ended already or could not start.
    uint64_t Start(Component* owner, Routine routine, const std::string& name = "");
    uint64_t StartChild(uint64_t parentId, Routine routine);
    void Stop(uint64_t id);
    void StopNamed(const Component* owner, const std::string& name);
    void StopAllOf(const Component* owner);
    void StopAllOfObject(uint64_t gameObjectId);
    void RunFrame();       // after Update: next-frame, seconds, until and child waits
    void RunEndOfFrame();  // after rendering
    void RunFixed();       // after each physics step
    size_t runningCount() const;

    // Forget everything of a component that is going away.
    void Forget(const Component* c);

private:
    struct Entry {
        uint64_t id;
        uint64_t owner;   // component id
        uint64_t object;  // its game object id
        uint64_t parent = 0;
        std::string name;
        std::string ownerLabel;
        Routine::Handle handle;
        bool done = false;
    };
    struct Call {
        uint64_t owner;
        std::string method;
        double due;
        double rate;  // < 0: once
        bool cancelled = false;
    };
    Entry* Find(uint64_t id);
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Sweep();
    template <class Pred>
    void RunWhere(Pred ready);

    std::vector<std::unique_ptr<Entry>> routines_;
    std::vector<Call> calls_;
    uint64_t next_ = 1;
};

}  // namespace quill
