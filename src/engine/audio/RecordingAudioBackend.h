#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace quill {

// The headless backend: plays nothing and keeps a log of what it was asked to do, which tests
// and the journal read. The log keeps the newest kMaxEntries entries.
class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr size_t kMaxEntries = 4096;
    enum class Kind { Play, Stop, Pause, Resume, Volume, Pitch, Listener };
    struct Entry {
        Kind kind = Kind::Play;
        uint64_t voice = 0;
        uint64_t source = 0;
        std::string clip;
        float volume = 0;
        float pitch = 0;
        bool loop = false;
        bool paused = false;  // Listener entries
        int64_t frame = 0;
    };

    void Play(const Voice& voice) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetPitch(uint64_t voice, float pitch) override;
    void SetListener(float volume, bool paused) override;

    const std::deque<Entry>& log() const { return log_; }
    // Entries of one kind, optionally only those of one clip.
    size_t Count(Kind kind, const std::string& clip = "") const;
    void Clear() { log_.clear(); }

private:
    Entry& Push(Kind kind, uint64_t voice);
    std::deque<Entry> log_;
    // Voices still sounding, so every entry of a voice names its source and clip.
    std::unordered_map<uint64_t, std::pair<uint64_t, std::string>> voices_;
};

}  // namespace quill
