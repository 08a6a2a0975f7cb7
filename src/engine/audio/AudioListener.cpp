/*
 * Keeps the enabled listeners in the order they were enabled and offers the front one as current.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace quill {
namespace {

std::vector<AudioListener*>& Listeners() {
    // Leaked: listeners may be torn down by the world at exit.
    static auto* listeners = new std::vector<AudioListener*>();
    return *listeners;
}

Registration<AudioListener, Behaviour> audioListenerType("AudioListener", [](auto& t) {
    t.StaticField("volume", &AudioListener::volume);
    t.StaticField("pause", &AudioListener::pause);
});

}  // namespace

AudioListener::~AudioListener() {
    // Covers destruction without a prior OnDisable, which would leave a dangling pointer in the
    // list.
    if (tracked_) std::erase(Listeners(), this);
}

void AudioListener::OnEnable() {
    // The flag prevents double entries. A listener that is disabled and enabled again rejoins at
    // the back.
    if (!tracked_) Listeners().push_back(this);
    tracked_ = true;
}

void AudioListener::OnDisable() {
    if (tracked_) std::erase(Listeners(), this);
    tracked_ = false;
}

AudioListener* AudioListener::current() {
    return Listeners().empty() ? nullptr : Listeners().front();
}

}  // namespace quill
