/*
 * Runs a source's voices on the engine's own clock and mirrors their changes to the backend. Play
 * and PlayOneShot go through StartVoice, which registers the source with AudioSystem; Advance then
 * moves the voices on, sends changed volumes and pitches, and stops those that have ended. Once no
 * voice is left, Advance clears tracked_ and returns false, so the next StartVoice registers the
 * source again. Only the main voice, the one Play starts, can loop or be reported by time().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace quill {

namespace {
// A voice that reaches its length within this is over (frame times are not exact in binary).
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSource::~AudioSource() {
    if (tracked_) AudioSystem::Get().Untrack(this);
}

bool AudioSource::CanPlay(const AudioClip* c, const char* what) const {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(std::string("AudioSource on '") + name() + "': " + what +
                          " on a disabled audio source");
        return false;
    }
    if (!c) {
        Debug::LogWarning(std::string("AudioSource on '") + name() + "': " + what +
                          " without an audio clip");
        return false;
    }
    return true;
}

float AudioSource::DistanceGain() const {
    const float blend = Mathf::Clamp01(spatialBlend);
    const AudioListener* listener = AudioListener::current();
    if (blend <= 0 || !listener || !transform()) return 1;
    const float d = (transform()->position() - listener->transform()->position()).magnitude();
    const float near = std::max(1e-3f, minDistance);
    float gain = d <= near ? 1.0f : near / d;
    // Taking the larger value keeps the cutoff from falling inside the full-volume radius when
    // maxDistance is the smaller.
    if (d >= std::max(near, maxDistance)) gain = 0;
    return 1 - blend + blend * gain;
}

// Clamped after multiplying, so volume 0.8 with scale 2 plays at 1, not 1.6. A muted voice gets 0
// but keeps running.
float AudioSource::EffectiveVolume(const Voice& v) const {
    return mute ? 0.0f : Mathf::Clamp01(volume * v.scale * DistanceGain());
}

void AudioSource::StartVoice(AudioClipPtr c, float scale, bool main) {
    AudioSystem& sys = AudioSystem::Get();
    Voice v;
    v.id = sys.NewVoiceId();
    v.clip = std::move(c);
    v.scale = scale;
    v.main = main;
    // Advance adds no time to a voice during its starting frame, so the voice is not charged for
    // time before it began.
    v.startFrame = Time::frameCount;
    // Remembers what the backend was told, so Advance can send only differences.
    v.sentVolume = EffectiveVolume(v);
    v.sentPitch = pitch;
    AudioBackend::Voice out;
    out.id = v.id;
    out.source = GetInstanceID();
    out.clip = v.clip;
    out.volume = v.sentVolume;
    out.pitch = pitch;
    out.loop = main && loop;
    out.spatialBlend = spatialBlend;
    out.position = transform() ? transform()->position() : Vector3::zero();
    // Moves `v` away, so the backend's copy has to be filled in before this.
    voices_.push_back(std::move(v));
    sys.backend().Play(out);
    if (!tracked_) {
        tracked_ = true;
        sys.Track(this);
    }
}

// With mainOnly set, one-shots ring on while Play restarts the clip.
void AudioSource::StopVoices(bool mainOnly) {
    AudioBackend& backend = AudioSystem::Get().backend();
    std::erase_if(voices_, [&](const Voice& v) {
        if (mainOnly && !v.main) return false;
        backend.Stop(v.id);
        return true;
    });
}

void AudioSource::Play() {
    if (!CanPlay(clip.get(), "Play")) return;
    // Stopped before unpausing, so the old main voice is not resumed for a moment; only paused
    // one-shots are.
    StopVoices(true);
    if (paused_) UnPause();
    StartVoice(clip, 1, true);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!CanPlay(oneShot.get(), "PlayOneShot")) return;
    // The pause belongs to the source as a whole, so a one-shot also resumes a paused main voice.
    if (paused_) UnPause();
    StartVoice(std::move(oneShot), volumeScale, false);
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) {
    AudioClipPtr c = AudioClip::Load(clipName);
    if (!c && !clipName.empty())
        Debug::LogWarning("AudioSource on '" + name() + "': no audio clip \"" + clipName + "\"");
    PlayOneShot(c, 1);
}

void AudioSource::Stop() {
    StopVoices(false);
    paused_ = false;
}

void AudioSource::Pause() {
    // Pausing a source without voices does nothing and leaves no pause behind for a later sound.
    if (paused_ || voices_.empty()) return;
    paused_ = true;
    for (const Voice& v : voices_) AudioSystem::Get().backend().Pause(v.id);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    for (const Voice& v : voices_) AudioSystem::Get().backend().Resume(v.id);
}

float AudioSource::time() const {
    for (const Voice& v : voices_)
        if (v.main) return float(v.position);
    return 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::Advance(double seconds, bool listenerPaused) {
    AudioBackend& backend = AudioSystem::Get().backend();
    const bool frozen = paused_ || (listenerPaused && !ignoreListenerPause);
    // A negative pitch still moves time forward, so such a voice ends too. At pitch 0 the position
    // stands still.
    const double rate = std::fabs(double(pitch));
    std::erase_if(voices_, [&](Voice& v) {
        const float vol = EffectiveVolume(v);
        // Sent before the frozen test, so muting or moving away from the listener reaches the
        // backend even during a pause.
        if (vol != v.sentVolume) backend.SetVolume(v.id, v.sentVolume = vol);
        if (pitch != v.sentPitch) backend.SetPitch(v.id, v.sentPitch = pitch);
        if (frozen || v.startFrame == Time::frameCount) return false;
        const double length = v.clip->length();
        v.position += seconds * rate;
        if (v.position < length - kEndSlack) return false;
        // A looping clip of zero length is stopped instead, as fmod by 0 would give NaN.
        if (v.main && loop && length > 0) {
            // Keeps the overshoot, so the loop stays in time: 0.52 in a 0.5-second clip becomes
            // 0.02. A position just short of the end, such as 0.4999995, is unchanged by fmod, and
            // the next line sets it to 0.
            v.position = std::fmod(v.position, length);
            if (v.position > length - kEndSlack) v.position = 0;
            return false;
        }
        backend.Stop(v.id);
        return true;
    });
    // The pause ends with the last voice, so it does not carry over to the next sound.
    if (voices_.empty()) paused_ = false;
    tracked_ = !voices_.empty();
    return tracked_;
}

namespace {
Registration<AudioSource, Behaviour> audioSourceType("AudioSource", [](auto& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    t.template ReadOnly<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
    t.template ReadOnly<float>("time", [](const AudioSource& s) { return s.time(); });
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
    // Bound to the variant that takes a name, so callers by name pass the clip as text.
    t.Method("PlayOneShot", &AudioSource::PlayOneShotNamed);
});
}  // namespace

}  // namespace quill
