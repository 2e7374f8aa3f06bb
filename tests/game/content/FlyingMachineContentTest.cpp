/*
 * Loads the IntoTheDark scene and checks the values and references its one FlyingMachine carries,
 * without playing a visit. The fixture finds the controller and each test reads from it: first the
 * hidden model and its animator, then the flight points, then the bomb with its mark and sounds. A
 * change to the scene or its prefabs that breaks one of these links fails here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/enemies/Projectile.h"
#include "game/flying/BombMarker.h"
#include "game/flying/FlyingMachine.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The flying machine as IntoTheDark ships it: one controller, its model hidden until a visit and
// built of parts its animator moves, a bomb that falls and bursts, the landing mark and both sounds.
class IntoTheDarkFlyingMachine : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        // A fatal failure inside Load returns only from Load, so this wrapper is what stops SetUp
        // before it searches a scene that did not load.
        ASSERT_NO_FATAL_FAILURE(Load("IntoTheDark"));
        const auto all = Runtime::Current().FindObjectsOfType<FlyingMachine>(true);
        // Checked before front(), which needs a list that is not empty.
        ASSERT_EQ(all.size(), 1u);
        fm = all.front();
    }

    FlyingMachine* fm = nullptr;
};

TEST_F(IntoTheDarkFlyingMachine, TheModelIsHiddenArticulatedAndAnimatedForTheWayOut) {
    ASSERT_TRUE(fm->machine);
    EXPECT_FALSE(fm->machine->activeSelf()) << "seen before its first visit";
    EXPECT_FALSE(fm->isAppeared);
    EXPECT_FLOAT_EQ(fm->appearTime, 30.0f);
    ASSERT_TRUE(fm->animator);
    EXPECT_TRUE(fm->animator->HasParameter("Return"));
    EXPECT_TRUE(fm->animator->HasState("Fly"));
    EXPECT_TRUE(fm->animator->HasState("Return"));
    // The parts its clips move, and enough of a body to read as a machine.
    Transform* model = fm->machine->transform();
    for (const char* part : {"Body", "Body/RotorL/Blades", "Body/RotorR/Blades"})
        EXPECT_NE(model->Find(part), nullptr) << part;
    // The machine is inactive at this point, so the search has to include inactive objects or it
    // would count none.
    EXPECT_GE(fm->machine->GetComponentsInChildren<MeshRenderer>(true).size(), 12u);
}

TEST_F(IntoTheDarkFlyingMachine, ItComesFromBeyondTheWallsAndHoversOverTheArena) {
    ASSERT_TRUE(fm->firstPoint);
    ASSERT_TRUE(fm->secondPoint);
    const Vector3 entry = fm->firstPoint->position();
    const Vector3 hover = fm->secondPoint->position();
    // Past the limit on one axis is enough to be outside: x = 25, z = 0 passes. The hover point
    // below must be within its limit on both axes.
    EXPECT_TRUE(std::fabs(entry.x) > 20.0f || std::fabs(entry.z) > 20.0f) << "it appears inside the walls";
    EXPECT_LT(std::fabs(hover.x), 18.0f);
    EXPECT_LT(std::fabs(hover.z), 18.0f);
    // Above the tallest hero and below the top of the play view.
    EXPECT_GT(hover.y, 4.0f);
    EXPECT_LT(hover.y, 8.0f);
    ASSERT_TRUE(fm->projectileSpawnPoint);
    // As a child of the machine, the spawn point moves along with it.
    EXPECT_TRUE(fm->projectileSpawnPoint->IsChildOf(fm->machine->transform())) << "bombs leave the machine";
}

TEST_F(IntoTheDarkFlyingMachine, TheBombFallsBurstsAndIsHeardAndItsLandingIsMarked) {
    ASSERT_TRUE(fm->projectilePrefab);
    GameObject* bomb = fm->projectilePrefab->gameObject();
    const LayerMask mask = fm->projectilePrefab->collisionMask;
    // The mask is tested by layer number, so each name is looked up first; the project's layer
    // names must be loaded by then.
    for (const char* layer : {"Player", "Ground", "Obstacle"})
        EXPECT_TRUE(mask.Contains(LayerMask::NameToLayer(layer))) << layer;
    EXPECT_TRUE(fm->projectilePrefab->ImpactParticle) << "no blast";
    EXPECT_NE(bomb->GetComponent<Rigidbody>(), nullptr);
    const auto* gravity = bomb->GetComponent<ConstantForce>();
    ASSERT_NE(gravity, nullptr);
    // Only the sign is checked: a negative y pulls the bomb down, while its strength may be tuned
    // freely.
    EXPECT_LT(gravity->force.y, 0.0f);
    EXPECT_EQ(fm->damage, 5);
    EXPECT_FLOAT_EQ(fm->throwAngle, 30.0f);

    ASSERT_NE(fm->releaseSound, nullptr);
    EXPECT_EQ(fm->releaseSound->name(), "bomb_whistle");
    ASSERT_TRUE(fm->bombMarker);
    ASSERT_NE(fm->bombMarker->blastSound, nullptr);
    EXPECT_EQ(fm->bombMarker->blastSound->name(), "bomb_blast");
    EXPECT_GT(fm->bombMarker->Reach(), 1.0f);
    EXPECT_LT(fm->bombMarker->startSize, 1.0f);
}

}  // namespace
