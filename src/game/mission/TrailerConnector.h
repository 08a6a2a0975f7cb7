#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class AudioSource;

// The truck's coupling point: a trigger (with a mesh renderer) on a direct child of the truck.
// A trailer couples when its own connector collider - tagged "TrailerConnector", a direct child
// of the trailer - enters the trigger while no trailer is coupled and the mission is not done;
// the trailer then rides in the truck's hierarchy, joined to the truck's Rigidbody by its
// ConfigurableJoint, with its TruckTrailer and its wheels' KestroWheelCollider components on.
// DetachTrailer (the on-screen detach-trailer button) undoes it. Both reframe the follow camera.
// The flags live in GameManager (isTrailerAttach, isMissionDone).
class TrailerConnector : public Behaviour {
public:
    Ref<GameObject> trailer;
    Ref<AudioSource> audioSource;

    void DetachTrailer();

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void Couple(GameObject* coupled, Collider* connector);
    static void SetWheelComponents(GameObject* trailerObject, bool on);
    static void SetMarker(GameObject* go, bool on);
    static void FrameCamera();
};

}  // namespace quill
