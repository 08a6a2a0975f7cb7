#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quill {

// Base of everything a weak handle can point at (game objects and components). Every object has
// a unique instance id; handles resolve ids through the registry, so a destroyed object reads as
// "none" from the moment Destroy is called, and no pointer to it is ever kept.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    // False from the call to Destroy on.
    bool alive() const { return !destroyed_; }
    virtual std::string objectName() const = 0;

    // The live object with this id, or nullptr.
    static Object* FindById(uint64_t id);
    // Also objects whose destruction is pending (the runtime's own bookkeeping).
    static Object* FindAny(uint64_t id);
    // Moves whenever an object is destroyed or freed: while it stands still, every object
    // found by id is still the live object it was.
    static uint64_t lifeChanges() { return lifeChanges_; }

protected:
    friend class World;
    void MarkDestroyed() {
        destroyed_ = true;
        ++lifeChanges_;
    }
    bool destroyed_ = false;
    static inline uint64_t lifeChanges_ = 1;

private:
    uint64_t id_;
};

// What the runtime throws when game code follows a handle to nothing; caught and logged by the
// guarded dispatch like any other exception from game code.
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quill
