#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/scene/Object.h"

namespace quill {

// Weak handle to a game object or component: resolves through the instance-id registry, so it
// never dangles and reads as none once the target is destroyed. The object it last found is kept
// until some object is destroyed or freed (Object::lifeChanges), so most uses need no look-up;
// its type check is kept too: ids are never reused, so the same object found again is the same
// type and needs no second cast.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
        : id_(p ? static_cast<const Object*>(p)->GetInstanceID() : 0),
          found_(p),
          typed_(p) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    static Ref FromId(uint64_t id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    T* get() const {
        if (found_ && seen_ == Object::lifeChanges()) return typed_;
        Object* o = Object::FindById(id_);
        if (!o) return nullptr;
        if (o != found_) {
            typed_ = dynamic_cast<T*>(o);
            found_ = o;
        }
        seen_ = Object::lifeChanges();
        return typed_;
    }
    T* operator->() const {
        T* p = get();
        if (!p)
            throw NullReferenceException(std::string("reference to a missing ") + typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    // The id it was made with, even when that object is gone (for remapping copies).
    uint64_t rawId() const { return id_; }

private:
    uint64_t id_ = 0;
    mutable const Object* found_ = nullptr;
    mutable T* typed_ = nullptr;
    mutable uint64_t seen_ = 0;  // Object::lifeChanges() when found_ was last confirmed
};

}  // namespace quill
