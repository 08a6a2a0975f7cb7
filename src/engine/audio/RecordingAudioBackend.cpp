/*
 * Turns each backend call into a log entry. Push stamps the frame and looks up the voice's source
 * and clip in voices_, which Play fills and Stop empties; the caller then sets the fields of its
 * own kind on the returned entry.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/core/Time.h"

namespace quill {

RecordingAudioBackend::Entry& RecordingAudioBackend::Push(Kind kind, uint64_t voice) {
    if (log_.size() >= kMaxEntries) log_.pop_front();
    Entry e;
    e.kind = kind;
    e.voice = voice;
    e.frame = Time::frameCount;
    if (auto it = voices_.find(voice); it != voices_.end()) {
        e.source = it->second.first;
        e.clip = it->second.second;
    }
    log_.push_back(std::move(e));
    return log_.back();
}

void RecordingAudioBackend::Play(const Voice& v) {
    Entry& e = Push(Kind::Play, v.id);
    // A new voice is not in voices_ when Push looks it up, so Play names its source and clip
    // itself.
    e.source = v.source;
    e.clip = v.clip ? v.clip->name() : "";
    e.volume = v.volume;
    e.pitch = v.pitch;
    e.loop = v.loop;
    voices_[v.id] = {e.source, e.clip};
}

void RecordingAudioBackend::Stop(uint64_t voice) {
    // Logged before the erase, so the Stop entry can still name its clip.
    Push(Kind::Stop, voice);
    voices_.erase(voice);
}

void RecordingAudioBackend::Pause(uint64_t voice) {
    Push(Kind::Pause, voice);
}

void RecordingAudioBackend::Resume(uint64_t voice) {
    Push(Kind::Resume, voice);
}

void RecordingAudioBackend::SetVolume(uint64_t voice, float volume) {
    Push(Kind::Volume, voice).volume = volume;
}

void RecordingAudioBackend::SetPitch(uint64_t voice, float pitch) {
    Push(Kind::Pitch, voice).pitch = pitch;
}

void RecordingAudioBackend::SetListener(float volume, bool paused) {
    // AudioSystem hands out voice ids from 1, so 0 matches none of them.
    Entry& e = Push(Kind::Listener, 0);
    e.volume = volume;
    e.paused = paused;
}

// Sees only what the log still holds; entries dropped at the limit or by Clear no longer count.
size_t RecordingAudioBackend::Count(Kind kind, const std::string& clip) const {
    size_t n = 0;
    for (const Entry& e : log_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) ++n;
    return n;
}

}  // namespace quill
