#include "engine/audio/AudioListener.h"

namespace quill {
namespace {
Registration<AudioListener, Behaviour> audioListenerType("AudioListener", [](auto& t) {
    t.StaticField("volume", &AudioListener::volume);
    t.StaticField("pause", &AudioListener::pause);
});
}  // namespace
}  // namespace quill
