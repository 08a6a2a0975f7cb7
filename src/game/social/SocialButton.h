#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace quill {

// Opens the publisher's social profiles and records the press as a design event. The
// profiles open through the kit's social service (VornixFB.LinkToInstagram / LinkToTwitter),
// which itself records the same event, so one press records it twice.
class SocialButton : public Behaviour {
public:
    void LinkInsta();
    void LinkTwitter();

    // The kit's two profile operations, installed by whoever starts the kit's social service.
    // Until then a press logs an error instead of opening the profile (the event still goes).
    using KitLink = std::function<void()>;
    static void SetKitLinks(KitLink linkToInstagram, KitLink linkToTwitter);
};

}  // namespace quill
