/*
 * Checks how distance to the listener fades a source, and how spatialBlend mixes that fade with
 * flat sound. Each row places a source at a set distance, reads the volume sent with Play, then
 * moves the source onto the listener and expects full volume.
 */
#include <ostream>

#include "AudioFixture.h"
#include "engine/scene/Transform.h"

namespace quill::test {
namespace {

using Kind = RecordingAudioBackend::Kind;

// want already includes the source volume. At distance 8 the gain is 2 / 8 = 0.25, so full blend
// gives 0.8 * 0.25 = 0.2 and half blend 0.8 * 0.625 = 0.5.
struct Spatial {
    const char* name;
    float blend;
    float distance;  // from the listener
    bool listener;
    float want;  // volume sent to the backend, of a source at volume 0.8
};
void PrintTo(const Spatial& s, std::ostream* os) {
    *os << s.name;
}

// minDistance 2, maxDistance 100: full inside 2, 2 / d beyond, silent past 100.
const Spatial kSpatial[] = {
    {"FlatIgnoresDistance", 0, 50, true, 0.8f},
    {"FullyThreeDInsideMinDistance", 1, 1.5f, true, 0.8f},
    {"FullyThreeDFallsOff", 1, 8, true, 0.8f * 0.25f},
    {"HalfBlendMixesBoth", 0.5f, 8, true, 0.8f * (0.5f + 0.5f * 0.25f)},
    {"PastMaxDistanceIsSilent", 1, 150, true, 0},
    {"WithoutAListenerNothingFades", 1, 8, false, 0.8f},
};

class SpatialVolume : public AudioTest, public ::testing::WithParamInterface<Spatial> {};

TEST_P(SpatialVolume, FollowsTheDistanceToTheListener) {
    const Spatial& c = GetParam();
    GameObject* ears = GameObject::Create("Ears");
    ears->transform()->SetPosition({10, 0, 10});
    if (c.listener) ears->AddComponent<AudioListener>();
    AudioSource* s = Source();
    // Offset along z alone, so the separation equals c.distance.
    s->transform()->SetPosition({10, 0, 10 + c.distance});
    s->clip = AudioClip::Synth("engine", AudioClip::Wave::Sine, 1.0f);
    s->loop = true;
    s->volume = 0.8f;
    s->spatialBlend = c.blend;
    s->minDistance = 2;
    s->maxDistance = 100;
    s->Play();
    // The faded volume must go out with Play itself; waiting for a tick would give a burst at the
    // wrong level.
    EXPECT_NEAR(rec->log().back().volume, c.want, 1e-4);
    // Moving closer turns it up on the next frame; the listener is what counts.
    s->transform()->SetPosition({10, 0, 10});
    Frames(1);
    EXPECT_NEAR(s->DistanceGain(), 1, 1e-6);
    const auto& e = rec->log();
    // Takes the latest volume from either Play or Volume entries, since a row that began at full
    // volume may send no change.
    float last = e.front().volume;
    for (const auto& entry : e)
        if (entry.kind == Kind::Volume || entry.kind == Kind::Play) last = entry.volume;
    EXPECT_NEAR(last, 0.8f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Audio, SpatialVolume, ::testing::ValuesIn(kSpatial),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
