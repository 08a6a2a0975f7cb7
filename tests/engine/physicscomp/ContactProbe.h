#pragma once
#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace quill::test {

// Records every physics call as "<object>.<Call>(<other object>)" into one shared log, and
// keeps the last Collision it was given.
class ContactProbe : public Behaviour {
public:
    static std::vector<std::string>& log();
    Collision lastCollision;
    int calls = 0;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    void Record(const char* call, const Collider* other);
};

}  // namespace quill::test
