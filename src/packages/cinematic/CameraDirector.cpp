/*
 * Moves a camera through a sequence of shots by working out the pose afresh from the elapsed time
 * in each LateUpdate. Play gathers the shots, records the camera's starting pose and resets the
 * clock; LateUpdate advances the clock and calls Apply, which walks the shots up to the one
 * currentShot picks. Shot transforms are read again on each walk, so moving a shot during a play
 * changes the path.
 */
#include "packages/cinematic/CameraDirector.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

// A list with entries is used even when all of them are missing; the result is then empty, with no
// fallback to the children, and Play refuses to start.
std::vector<Ref<CameraShot>> CameraDirector::Resolve() const {
    std::vector<Ref<CameraShot>> out;
    if (!shots.empty()) {
        for (size_t i = 0; i < shots.size(); ++i) {
            if (shots[i].get())
                out.push_back(shots[i]);
            else
                Debug::LogError("CameraDirector on '" + name() + "': shots[" + std::to_string(i) +
                                "] is missing; skipped");
        }
        return out;
    }
    for (CameraShot* s : GetComponentsInChildren<CameraShot>(true)) out.emplace_back(s);
    return out;
}

void CameraDirector::Play() {
    GameObject* cam = camera.get();
    if (!cam) {
        Debug::LogError("CameraDirector on '" + name() + "': camera is not set; nothing plays");
        return;
    }
    playing_shots_ = Resolve();
    if (playing_shots_.empty()) {
        Debug::LogError("CameraDirector on '" + name() + "': no shots; nothing plays");
        return;
    }
    // Calling Play during a play restarts it, with the camera's pose at that moment as the new
    // start.
    startPosition_ = cam->transform()->position();
    startRotation_ = cam->transform()->rotation();
    time_ = 0;
    playing_ = true;
    startFrame_ = Time::frameCount;
    Apply();
}

void CameraDirector::Stop() {
    playing_ = false;
}

// Negative durations count as zero here, in currentShot and in Apply, so the three agree on where
// each shot begins. A shot whose reference no longer resolves drops out of the sum.
float CameraDirector::totalDuration() const {
    float total = 0;
    for (const auto& s : playing_shots_)
        if (CameraShot* shot = s.get()) total += std::max(0.0f, shot->duration);
    return total;
}

// A shot's end belongs to the next one: with durations 2 and 3, time 1.9 gives 0, time 2 gives 1,
// and time 5 falls out of the loop and gives the last shot, 1. The index counts resolved shots, so
// it can differ from the position in `shots`.
int CameraDirector::currentShot() const {
    if (!playing_) return -1;
    float start = 0;
    int last = -1;
    for (size_t i = 0; i < playing_shots_.size(); ++i) {
        CameraShot* shot = playing_shots_[i].get();
        if (!shot) continue;
        last = int(i);
        float end = start + std::max(0.0f, shot->duration);
        if (time_ < end) return int(i);
        start = end;
    }
    return last;
}

void CameraDirector::Apply() {
    GameObject* cam = camera.get();
    if (!cam) return;
    Vector3 fromPos = startPosition_;
    Quaternion fromRot = startRotation_;
    float start = 0;
    int index = currentShot();
    for (int i = 0; i <= index; ++i) {
        CameraShot* shot = playing_shots_[i].get();
        if (!shot) continue;
        float d = std::max(0.0f, shot->duration);
        Vector3 toPos = shot->position();
        if (i < index) {
            // Earlier shots are over: they left the camera on their pose.
            fromPos = toPos;
            fromRot = shot->RotationAt(toPos);
            start += d;
            continue;
        }
        // With durations 2 and 3 and time 3.5, the second shot has start 2 and u 0.5. A shot of no
        // length goes straight to its end, which also avoids dividing by zero.
        float u = d > 0 ? (time_ - start) / d : 1;
        float e = shot->cut ? 1 : CameraShot::Evaluate(shot->ease, u);
        Vector3 pos = Vector3::Lerp(fromPos, toPos, e);
        // A look-at rotation is taken from the camera's present place on the path, not from the
        // shot's end point.
        Quaternion rot = Quaternion::Slerp(fromRot, shot->RotationAt(pos), e);
        cam->transform()->SetPositionAndRotation(pos, rot);
    }
}

void CameraDirector::OnEnable() {
    if (playOnEnable) Play();
}

void CameraDirector::OnDisable() {
    Stop();
}

void CameraDirector::LateUpdate() {
    if (!playing_) return;
    // Time counts from the end of the frame Play was called in.
    if (Time::frameCount != startFrame_) time_ += Time::deltaTime;
    const float total = totalDuration();
    // Stopping at the total lets the last Apply finish on the final pose even when a long frame
    // overshoots it.
    if (time_ >= total) time_ = total;
    Apply();
    if (time_ >= total) {
        // Cleared after Apply, because currentShot returns -1 once stopped and the final pose
        // would not be written. Cleared before the event, so a handler that calls Play starts a
        // play that keeps running.
        playing_ = false;
        onFinished.Invoke();
    }
}

namespace {
Registration<CameraDirector, Behaviour> cameraDirectorType("CameraDirector", [](auto& t) {
    t.Field("camera", &CameraDirector::camera);
    t.Field("shots", &CameraDirector::shots);
    t.Field("playOnEnable", &CameraDirector::playOnEnable);
    t.Field("onFinished", &CameraDirector::onFinished);
    t.template ReadOnly<bool>("isPlaying", [](const CameraDirector& d) { return d.isPlaying(); });
    t.template ReadOnly<float>("time", [](const CameraDirector& d) { return d.time(); });
    t.template ReadOnly<int>("currentShot",
                             [](const CameraDirector& d) { return d.currentShot(); });
    t.Method("Play", &CameraDirector::Play);
    t.Method("Stop", &CameraDirector::Stop);
});
}  // namespace

}  // namespace quill
