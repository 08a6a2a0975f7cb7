/*
 * Plays a two-leg demonstration from tweens and one delayed call. Start launches the first leg,
 * RunSecondPart takes over by timer, and the flags isFirstPart and isSecondPart tell Update which
 * wheels to turn and in which direction. Reset undoes both legs and begins again, which works only
 * because it restores the scene before PlayTutorial records the starting positions.
 */
#include "game/session/HowToPlay.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/localization/Localize.h"

namespace quill {

void HowToPlay::Awake() {
    // Kept now because RunSecondPart hangs the trailer under the truck, and Reset needs the
    // original parent to undo that.
    trailerParent_ = trailer->transform()->parent();
}

void HowToPlay::Start() {
    PlayTutorial();
}

void HowToPlay::PlayTutorial() {
    // Recorded on each run, so both objects must already stand at their starting places; positions
    // taken halfway through a drive would become the new defaults.
    defaultTruckPosition = truck->transform()->localPosition();
    defaultTrailerPosition = trailer->transform()->localPosition();
    Tween::MoveLocal(truck, trailerPickPoint, kToPickSeconds);
    Tween::Scale(pickPoint, Vector3{1.3f, 1.3f, 1.3f}, 0.3f).SetLoopPingPong();
    Tween::Scale(info, Vector3{1.3f, 1.3f, 1.3f}, 0.5f).SetLoopPingPong();
    Tween::Scale(race, Vector3{1.1f, 1.1f, 1.1f}, 0.7f).SetLoopPingPong();
    Tween::Scale(brake, Vector3{1.1f, 1.1f, 1.1f}, 0.85f).SetLoopPingPong();
    Tween::RotateLocal(steering, Vector3{0, 0, 75}, 1).SetLoopPingPong();
    // The drive takes 4 s and this fires after 4.1 s, so the truck has reached the pick point
    // before the trailer is attached.
    Invoke("RunSecondPart", kSecondPartAfter);
}

void HowToPlay::RunSecondPart() {
    pickPoint->gameObject()->SetActive(false);
    dropPoint->gameObject()->SetActive(true);
    infoText->color = Color::green();
    Localize::Show(*infoText, "Drop it at Green Point");
    isFirstPart = false;
    isSecondPart = true;
    Tween::MoveLocal(truck, trailerDropPoint, kToDropSeconds);
    Tween::Scale(dropPoint, Vector3{1.3f, 1.3f, 1.3f}, 0.3f).SetLoopPingPong();
    // Hitched: the trailer travels with the truck.
    trailer->transform()->SetParent(truck->transform());
}

void HowToPlay::Update() {
    // Scaling by the frame time keeps the turning speed independent of the frame rate: a 0.02 s
    // frame gives 90 * 0.02 = 1.8 degrees.
    const float step = kWheelDegreesPerSecond * Time::deltaTime;
    if (isFirstPart) TurnWheels(2, step);
    if (isSecondPart) TurnWheels(4, -step);
}

void HowToPlay::TurnWheels(size_t count, float degrees) {
    // Stops at the end of the list when it holds fewer than `count` wheels, and skips empty
    // entries.
    for (size_t i = 0; i < count && i < tyres.size(); ++i)
        if (Transform* wheel = tyres[i].get()) wheel->Rotate(Vector3{0, 0, degrees});
}

// Returns the signs to size 1, since their endless pulses can be cancelled at any point between
// the two sizes.
void HowToPlay::SetScale() {
    for (const Ref<RectTransform>* r : {&pickPoint, &info, &race, &brake})
        (*r)->transform()->SetLocalScale(Vector3::one());
}

void HowToPlay::Reset() {
    // Tweens and the pending call go first: a running move would overwrite the positions restored
    // below, and an old timer would start the second leg too early in the new run.
    Tween::CancelAll();
    CancelInvoke("RunSecondPart");
    SetScale();
    // The parent comes before the position, because the saved local position was measured under
    // this parent and not under the truck.
    trailer->transform()->SetParent(trailerParent_.get());
    truck->transform()->SetLocalPosition(defaultTruckPosition);
    trailer->transform()->SetLocalPosition(defaultTrailerPosition);
    pickPoint->gameObject()->SetActive(true);
    dropPoint->gameObject()->SetActive(false);
    infoText->color = Color::red();
    Localize::Show(*infoText, "Pick the trailer from Red Point");
    isFirstPart = true;
    isSecondPart = false;
    PlayTutorial();
}

void HowToPlay::GotIt() {
    gameObject()->SetActive(false);
}

namespace {
Registration<HowToPlay, Behaviour> howToPlayType("HowToPlay", [](auto& t) {
    t.Field("trailer", &HowToPlay::trailer);
    t.Field("truck", &HowToPlay::truck);
    t.Field("pickPoint", &HowToPlay::pickPoint);
    t.Field("dropPoint", &HowToPlay::dropPoint);
    t.Field("info", &HowToPlay::info);
    t.Field("race", &HowToPlay::race);
    t.Field("brake", &HowToPlay::brake);
    t.Field("steering", &HowToPlay::steering);
    t.Field("howToPlay", &HowToPlay::howToPlay);
    t.Field("cameraObj", &HowToPlay::cameraObj);
    t.Field("detachObj", &HowToPlay::detachObj);
    t.Field("trailerPickPoint", &HowToPlay::trailerPickPoint);
    t.Field("trailerDropPoint", &HowToPlay::trailerDropPoint);
    t.Field("tyres", &HowToPlay::tyres);
    t.Field("infoText", &HowToPlay::infoText);
    t.Field("isFirstPart", &HowToPlay::isFirstPart);
    t.Field("isSecondPart", &HowToPlay::isSecondPart);
    t.Field("defaultTruckPosition", &HowToPlay::defaultTruckPosition);
    t.Field("defaultTrailerPosition", &HowToPlay::defaultTrailerPosition);
    t.Method("PlayTutorial", &HowToPlay::PlayTutorial);
    // Invoke and CancelInvoke name this method by string, so the compiler will not catch a rename
    // that misses one of them.
    t.Method("RunSecondPart", &HowToPlay::RunSecondPart);
    t.Method("SetScale", &HowToPlay::SetScale);
    t.Method("Reset", &HowToPlay::Reset);
    t.Method("GotIt", &HowToPlay::GotIt);
});
}  // namespace

}  // namespace quill
