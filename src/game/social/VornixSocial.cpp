/*
 * Keeps a single instance across scene loads through a static reference claimed in Awake.
 */
#include "game/social/VornixSocial.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill {

void VornixSocial::Awake() {
    // The second test lets the holder itself pass; a newcomer returns before it can replace the
    // reference.
    if (_instance.get() && _instance.get() != this) {
        World::Get().Destroy(this);
        return;
    }
    _instance = this;
    World::Get().DontDestroyOnLoad(gameObject());
}

namespace {
Registration<VornixSocial, Behaviour> vornixSocialType("VornixSocial", [](auto& t) {
    t.StaticField("_instance", &VornixSocial::_instance);
});
}  // namespace

}  // namespace quill
