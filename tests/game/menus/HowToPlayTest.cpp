// The tutorial of the shipped menu scene: its two parts, and a replay pressed during the second.
#include <gtest/gtest.h>

#include "MenusTest.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/HowToPlay.h"

namespace quill::test {
namespace {

// Plays the tutorial animation in the shipped scene and samples it at chosen moments. The truck
// drives to the trailer in 4 s, the second part starts at 4.1 s with the trailer made a child of
// the truck, and both then move to the drop point. The tests read the part flags, parents,
// positions and wheel angles on either side of those times. Frames are 1/60 s long, and Open has
// already run one when a test starts counting.
class HowToPlayTest : public MenusTest {
protected:
    HowToPlay* Open() {
        LoadGarage();
        GameObject* panel = Obj("Canvas/HowToPlay");
        panel->SetActive(true);
        // This frame counts towards the tutorial's time: a Seconds(1) that follows ends 61 frames
        // after the panel was activated.
        Frames(1);
        return panel->GetComponent<HowToPlay>();
    }
    // Rotation about z is the one that shows a wheel turning in this flat picture. Indices 0 and 2
    // of tyres serve as samples for the truck's and the trailer's wheels.
    static float Angle(const Ref<Transform>& t) { return t->localEulerAngles().z; }
};

TEST_F(HowToPlayTest, TheTruckFetchesTheTrailerThenPullsItToTheDropPoint) {
    HowToPlay* tutorial = Open();
    ASSERT_NE(tutorial, nullptr);
    Transform* truck = tutorial->truck->transform();
    Transform* trailer = tutorial->trailer->transform();
    const Vector3 truckStart = tutorial->defaultTruckPosition;
    EXPECT_EQ(truckStart, (Vector3{-380, 0, 0}));
    EXPECT_TRUE(tutorial->isFirstPart);
    Seconds(1);
    EXPECT_GT(truck->localPosition().x, truckStart.x);
    EXPECT_NE(Angle(tutorial->tyres[0]), 0) << "the truck's wheels turn";
    EXPECT_EQ(Angle(tutorial->tyres[2]), 0) << "the trailer's wait";

    // 1 + 60 + 183 frames make about 4.07 s: the drive is over, but the second part is still a few
    // hundredths away. The six frames of the next step carry the time to about 4.17 s, past the
    // 4.1 s mark.
    Seconds(3.05);  // the drive to the pick point takes 4 s
    EXPECT_EQ(truck->localPosition(), tutorial->trailerPickPoint);
    EXPECT_TRUE(tutorial->isFirstPart);
    Seconds(0.1);  // the second part starts at 4.1 s
    EXPECT_FALSE(tutorial->isFirstPart);
    EXPECT_TRUE(tutorial->isSecondPart);
    EXPECT_EQ(trailer->parent(), truck) << "hitched";
    EXPECT_FALSE(tutorial->pickPoint->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->dropPoint->gameObject()->activeSelf());
    EXPECT_EQ(tutorial->infoText->text, "Drop it at Green Point");
    EXPECT_EQ(tutorial->infoText->color, Color::green());
    // The angle is kept because the trailer's wheels may already have turned since the hitch, so a
    // later comparison with 0 would prove little.
    const float trailerWheel = Angle(tutorial->tyres[2]);
    Seconds(6.1);
    EXPECT_EQ(truck->localPosition(), tutorial->trailerDropPoint);
    EXPECT_NE(Angle(tutorial->tyres[2]), trailerWheel) << "all four wheels turn now";
}

TEST_F(HowToPlayTest, ReplayDuringTheSecondPartStartsOverFromTheBeginning) {
    HowToPlay* tutorial = Open();
    ASSERT_NE(tutorial, nullptr);
    Transform* truck = tutorial->truck->transform();
    Transform* trailer = tutorial->trailer->transform();
    // The trailer's parent before the hitch is remembered, since a replay has to hand it back. Its
    // local position is measured from that parent, so the position check further down means
    // something only once the parent is right.
    Transform* road = trailer->parent();
    const Vector3 truckStart = truck->localPosition();
    const Vector3 trailerStart = trailer->localPosition();
    // Five seconds is past the 4.1 s start of the second part and well before its drive ends, so
    // the replay interrupts a moving, hitched truck.
    Seconds(5);
    ASSERT_TRUE(tutorial->isSecondPart);

    // The checks that follow run without a frame in between, so the press itself must put
    // everything back and not leave it to the next update.
    Obj("Canvas/HowToPlay/Panel/Reset")->GetComponent<Button>()->Press();
    EXPECT_TRUE(tutorial->isFirstPart);
    EXPECT_FALSE(tutorial->isSecondPart);
    EXPECT_EQ(trailer->parent(), road) << "unhitched";
    EXPECT_EQ(truck->localPosition(), truckStart);
    EXPECT_EQ(trailer->localPosition(), trailerStart);
    EXPECT_TRUE(tutorial->pickPoint->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->dropPoint->gameObject()->activeSelf());
    EXPECT_EQ(tutorial->infoText->text, "Pick the trailer from Red Point");
    EXPECT_EQ(tutorial->infoText->color, Color::red());
    // Whatever size the interrupted animation had given these four, a replay starts them at full
    // scale, or the next run would grow from a wrong size.
    for (const Ref<RectTransform>* r :
         {&tutorial->pickPoint, &tutorial->info, &tutorial->race, &tutorial->brake})
        EXPECT_EQ((*r)->transform()->localScale(), Vector3::one());

    // The angles are read after the press and not taken as 0, so the check holds whatever the
    // interrupted part left on the wheels.
    const float truckWheel = Angle(tutorial->tyres[0]);
    const float trailerWheel = Angle(tutorial->tyres[2]);
    // Four seconds stay just under the 4.1 s start of the second part. If the old run's timers
    // were still alive, its remaining steps would fall into this time and hitch the trailer or
    // turn its wheels. The 0.2 s further down then cross the mark.
    Seconds(4);  // the first part again: truck wheels only, no second part yet
    EXPECT_NE(Angle(tutorial->tyres[0]), truckWheel);
    EXPECT_EQ(Angle(tutorial->tyres[2]), trailerWheel);
    EXPECT_TRUE(tutorial->isFirstPart) << "the cancelled second part did not come back";
    EXPECT_EQ(trailer->parent(), road);
    Seconds(0.2);
    EXPECT_TRUE(tutorial->isSecondPart);
}

TEST_F(HowToPlayTest, GotItClosesThePanel) {
    HowToPlay* tutorial = Open();
    Obj("Canvas/HowToPlay/Panel/GotIt")->GetComponent<Button>()->Press();
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
}

}  // namespace
}  // namespace quill::test
