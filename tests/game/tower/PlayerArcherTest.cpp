/*
 * Plays the archer by pointer and by controller and checks the aim angle, the predicted curve, the
 * shots and their sounds. A press starts an aim, movement changes zRotation, and the release fires
 * if enough time has passed since the last shot. The manager takes part too: pausing blocks
 * aiming, and a special shot resets its timer and selection there. The last test leaves the level
 * aside and checks how a faulty settings file is reported.
 */
#include <gtest/gtest.h>

#include "platform/input/Gamepad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using tower_testing::TowerLevel;

namespace {

// Starts each test with character 1, who has both special arrows, and a level without walkers. The
// long startWait is set before the first frame so that the spawner holds back from the start. A
// failed ASSERT in SetUp keeps the test body from running with a null archer.
class TowerArcher : public TowerLevel {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        Load(1);
        manager->GetComponent<Spawner>()->startWait = 1000.0f;
        Frames(1);
        archer = manager->playerArcher->GetComponent<PlayerArcher>();
        ASSERT_NE(archer, nullptr);
        (void)AudioSystem::Current().TakePlaybacks();
    }
    // Counts the arrows present in the scene, so earlier shots still lying there are included.
    static int Arrows() { return static_cast<int>(FindObjectsOfType<::Arrow>().size()); }
    PlayerArcher* archer = nullptr;
};

TEST_F(TowerArcher, DraggingUpAimsHigherUpToTheBound) {
    EventSystem& ev = EventSystem::Current();
    ev.PointerDown(1, {1300, 400});
    Frames(2);
    // The press point is the reference for the aim, so a press without movement leaves the angle
    // at zero.
    EXPECT_FLOAT_EQ(archer->zRotation, 0.0f);
    const Vector3 flat = archer->LaunchVelocity();
    ev.PointerMove(1, {1300, 500});
    Frames(1);
    // The pointer went up by 100, from 400 to 500, so the angle is ten times the sensitivity.
    EXPECT_FLOAT_EQ(archer->zRotation, 100.0f * data->sensitivity / 10.0f);
    EXPECT_GT(archer->LaunchVelocity().y, flat.y + 1.0f) << "dragging up did not raise the aim";
    // Far beyond the range on purpose: the angle stops at maxAimRotation, and at its negative when
    // dragged down below.
    ev.PointerMove(1, {1300, 2000});
    Frames(1);
    EXPECT_FLOAT_EQ(archer->zRotation, static_cast<float>(data->maxAimRotation));
    ev.PointerMove(1, {1300, -2000});
    Frames(1);
    EXPECT_FLOAT_EQ(archer->zRotation, -static_cast<float>(data->maxAimRotation));
    EXPECT_GT(archer->lineRenderer->positionCount(), 0) << "no aim curve while held";
    ev.PointerUp(1, {1300, -2000});
    Frames(1);
    EXPECT_EQ(archer->lineRenderer->positionCount(), 0);
    // After the release the aim creeps back by one a frame.
    const float after = archer->zRotation;
    Frames(1);
    // The last drag left the aim below zero, so creeping back towards level means adding one.
    EXPECT_FLOAT_EQ(archer->zRotation, after + 1.0f);
}

TEST_F(TowerArcher, AReleaseFiresOnceWithTheCharactersForceThenWaits) {
    Drag(60);
    ASSERT_EQ(Arrows(), 1);
    auto* shot = FindObjectOfType<::Arrow>();
    // Only the length of the velocity is compared, since its direction depends on the aim.
    EXPECT_NEAR(shot->rigidbodyComponent->velocity().magnitude(), archer->shootingForce, 1.0f);
    EXPECT_EQ(Played("bow_release"), 1);
    // Within half a second of the last shot a release fires nothing.
    Drag(10, 2);
    EXPECT_EQ(Arrows(), 1);
    // Past the half second, the same short drag that fired nothing now adds a second arrow.
    Seconds(1.0f);
    Drag(10, 2);
    EXPECT_EQ(Arrows(), 2);
}

TEST_F(TowerArcher, TheDrawSoundPlaysOncePerShot) {
    EventSystem& ev = EventSystem::Current();
    ev.PointerDown(1, {1300, 400});
    // Ten frames of holding would give ten draw sounds if the sound were started each frame.
    Frames(10);
    ev.PointerUp(1, {1300, 400});
    Frames(1);
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(Played("bow_draw"), 1) << "not once for a held aim";
    // Drawn again at once: the bow is drawn for the next shot, but the release is too early to fire.
    Drag(20, 3);
    EXPECT_EQ(Arrows(), 1);
    // Played counts since its previous call: the first draw was already taken above, so this is
    // the second one alone.
    EXPECT_EQ(Played("bow_draw"), 1);
    // That aim ended without a shot, so the next one does not draw again; it fires.
    Seconds(1.0f);
    Drag(20, 3);
    EXPECT_EQ(Arrows(), 2);
    EXPECT_EQ(Played("bow_draw"), 0);
    // A press on the pause button aims at nothing.
    Seconds(1.0f);
    // The wait before this press rules out the half-second limit as the reason for no shot. What
    // stops the aim is the button under the pointer.
    ev.PointerDown(1, {1840, 1010});
    Frames(3);
    ev.PointerUp(1, {1840, 1010});
    Frames(1);
    EXPECT_EQ(Arrows(), 2);
    EXPECT_EQ(Played("bow_draw"), 0);
    EXPECT_EQ(Time::timeScale, 0.0f) << "the press did not reach the pause button";
}

TEST_F(TowerArcher, APressWhileTimeIsStoppedNeverAims) {
    manager->pauseGame();
    Drag(50);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Played("bow_draw"), 0);
    // Resumed, the same drag fires, which shows that the stopped time was what held back the first
    // one.
    manager->pauseGame();
    Drag(50);
    EXPECT_EQ(Arrows(), 1);
}

TEST_F(TowerArcher, ASpecialShotRestartsItsRechargeAndBringsBackTheNormalArrow) {
    // Arrow 0 has to be recharged before it is chosen.
    Seconds(data->specialArrows[0].delay + 0.5f);
    manager->changeArrow(0);
    // A recognisable value for the other timer: it should go on counting from 3, while a reset
    // would drop it below. This needs arrow 1's delay to be longer than 3, because a timer stops
    // at its delay.
    manager->buttonsTime[1] = 3.0f;
    Drag(30);
    ASSERT_EQ(Arrows(), 1);
    EXPECT_EQ(FindObjectOfType<::Arrow>()->arrowType, arrowTypes::Freeze);
    EXPECT_EQ(manager->selectedArrow, -1);
    // Not exactly zero, because the timer starts counting again in the frames after the shot.
    EXPECT_LT(manager->buttonsTime[0], 0.2f);
    EXPECT_GT(manager->buttonsTime[1], 3.0f) << "the other arrow's timer was touched";
    EXPECT_EQ(archer->arrow.get(), data->defaultArrow.get());
    EXPECT_EQ(archer->lineRenderer->material().color, archer->defaultLineColor);
}

// Calls the prediction directly with its own start, velocity and gravity, so the points do not
// depend on how the bow is aimed.
class TowerCurve : public TowerArcher {};

TEST_F(TowerCurve, TheCurveStopsAtTheFirstColliderAndHoldsAtMostTheStepBound) {
    // High above the level, so that nothing but the wall made below is in the way.
    const Vector3 start{0, 100, 0};
    // Free flight: as many points as allowed, each about a unit apart.
    archer->ShowArrowPrediction(start, {30, 0, 0}, {0, -9.81f, 0});
    EXPECT_EQ(archer->predictionLineSteps, data->maxPredictionLineSteps);
    EXPECT_EQ(archer->lineRenderer->positionCount(), data->maxPredictionLineSteps);
    EXPECT_EQ(archer->lineRenderer->GetPosition(0), start);
    // At a speed of 30, one unit of path is about a thirtieth of a second of flight.
    EXPECT_NEAR(Vector3::Distance(archer->lineRenderer->GetPosition(0), archer->lineRenderer->GetPosition(1)),
                1.0f, 0.01f);
    // A wall 10 units out ends the curve at it.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({10, 100, 0});
    // One unit thick around x = 10, so its near face is at 9.5. The curve has dropped only about
    // half a unit by then and meets the wall well inside its height of 10.
    wall->transform()->set_localScale({1, 10, 10});
    wall->AddComponent<BoxCollider>();
    archer->ShowArrowPrediction(start, {30, 0, 0}, {0, -9.81f, 0});
    const int n = archer->predictionLineSteps;
    // With points at x = 0, 1, 2 and so on, about ten fit before the wall. One either way is
    // allowed for how the last point is placed.
    EXPECT_GE(n, 9);
    EXPECT_LE(n, 11);
    EXPECT_GT(archer->lineRenderer->GetPosition(n - 1).x, 9.3f);
    // Starting inside it: a single point.
    archer->ShowArrowPrediction({10, 100, 0}, {30, 0, 0}, {0, -9.81f, 0});
    EXPECT_EQ(archer->lineRenderer->positionCount(), 1);
    // No steps allowed: no curve, but shots still fire.
    data->maxPredictionLineSteps = 0;
    archer->ShowArrowPrediction(start, {30, 0, 0}, {0, -9.81f, 0});
    EXPECT_EQ(archer->lineRenderer->positionCount(), 0);
    Destroy(wall);
    // Destroy takes effect at the end of a frame, so the wall would still be there for a shot
    // without this one.
    Frames(1);
    Drag(20);
    EXPECT_EQ(Arrows(), 1);
}

}  // namespace

namespace {

TEST_F(TowerArcher, AGameControllerAimsWithTheRightStickAndShootsOnTheTrigger) {
    // Gamepad state is shared by the whole process, so the reset is registered before the pad is
    // touched and does not depend on the test reaching its end.
    state.AtExit([] { Gamepad::Reset(); });
    Gamepad::SetConnected(true);
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 1.0f);
    Frames(2);
    EXPECT_GT(archer->lineRenderer->positionCount(), 0) << "the trigger did not start an aim";
    Gamepad::SetAxis(GamepadAxis::RightY, 1.0f);
    Frames(10);
    EXPECT_GT(archer->zRotation, 5.0f) << "the stick did not raise the aim";
    // The stick is centred before the trigger is let go, so the shot has to use the aim already
    // reached.
    Gamepad::SetAxis(GamepadAxis::RightY, 0.0f);
    Gamepad::SetAxis(GamepadAxis::RightTrigger, 0.0f);
    Frames(1);
    EXPECT_EQ(Arrows(), 1);
    // An upward speed shows that the raised aim went into the shot and not only into the angle.
    EXPECT_GT(FindObjectOfType<::Arrow>()->rigidbodyComponent->velocity().y, 1.0f);
}

// Needs no level, so it makes its own runtime and registers the game types for the loader to
// recognise MainGameData. The state scope is declared before the runtime and is therefore
// destroyed after it.
TEST(TowerSettings, ABrokenSettingsFileIsReportedWithItsPlace) {
    velkor::testing::ProcessStateScope state;
    Runtime rt;
    VelkorProject::RegisterGameTypes();
    // The line breaks in this text matter: the faulty delay is on its third line, which is where
    // the expected ":3:" comes from.
    const char* text = R"({ "object": { "name": "MainGameData", "components": [ { "type": "MainGameData",
        "maxAimRotation": 60,
        "specialArrows": [ { "arrow": null, "delay": "soon" } ] } ] } })";
    try {
        SceneLoader::LoadPrefabText(text, "prefabs/tower/broken_data");
        // Reached only if loading did not throw, which must count as a failure.
        ADD_FAILURE() << "a broken settings file loaded";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("prefabs/tower/broken_data:3:"), std::string::npos) << what;
        // The message has to name the field and quote the wrong value, so that the entry can be
        // found in a long file.
        EXPECT_NE(what.find("specialArrows: expected a number, got \"soon\""), std::string::npos) << what;
    }
}

}  // namespace
