#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Opens the publisher's social profiles through the kit (VornixFB) and records the press as a
// design event. The kit's link operation records the same event itself, so one press records
// it twice.
class SocialButton : public Behaviour {
public:
    void LinkInsta();
    void LinkTwitter();
};

}  // namespace quill
