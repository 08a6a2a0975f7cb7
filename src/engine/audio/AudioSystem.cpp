/*
 * Steps the tracked sources once per frame and passes listener changes to the backend. Sources may
 * be tracked or untracked while Step walks the list, so removal only leaves a null slot, counted
 * in holes_, and Step closes the gaps after its loop.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace quill {

AudioSystem& AudioSystem::Get() {
    // Never destroyed: sources may still be torn down by the world at exit.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {
    World::Get().AddHook(World::Phase::Input, [this] { Step(); });
}

AudioBackend* AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // Step sends the listener state only when it changes, so a new backend has to be given the
    // current one here.
    backend_->SetListener(sentVolume_, sentPause_);
    return backend_.get();
}

void AudioSystem::Track(AudioSource* source) {
    tracked_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    for (auto& s : tracked_)
        if (s == source) {
            s = nullptr;
            ++holes_;
        }
}

void AudioSystem::Step() {
    const float volume = Mathf::Clamp01(AudioListener::volume);
    if (volume != sentVolume_ || AudioListener::pause != sentPause_) {
        sentVolume_ = volume;
        sentPause_ = AudioListener::pause;
        backend_->SetListener(sentVolume_, sentPause_);
    }
    const double seconds = Time::unscaledDeltaTime;
    // Taken before the loop: a source tracked during it lands past n and waits for the next frame.
    // Indexing also survives a reallocation of the vector.
    const size_t n = tracked_.size();
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = tracked_[i];
        if (!s) continue;
        bool sounding = true;
        World::Guarded([&] { sounding = s->Advance(seconds, sentPause_); },
                       [&] { return "AudioSource on '" + s->name() + "'"; });
        // Advance may have led to Untrack for this source; the second test keeps that slot from
        // being counted as a hole twice.
        if (!sounding && tracked_[i] == s) {
            tracked_[i] = nullptr;
            ++holes_;
        }
    }
    if (holes_ > 0) {
        std::erase(tracked_, nullptr);
        holes_ = 0;
    }
}

}  // namespace quill
