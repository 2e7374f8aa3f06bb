/*
 * Loads the real palace level for each test and reads it without changing anything, so the tests
 * do not depend on one another. They reach the scene through the static instances of its
 * controllers, then check in turn that the references are set, that each boss list entry can carry
 * the hero to a boss, and that the navigation mesh keeps the two areas apart. A pointer is
 * asserted before it is followed, so a missing reference ends that test with a message instead of
 * a crash.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "game/enemies/Boss.h"
#include "game/loading/FadeManager.h"
#include "game/palace/BossPortal.h"
#include "game/palace/MayaMahalGameManager.h"
#include "game/palace/Rotation.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/traps/IntroScene.h"
#include "game/ui/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The palace as shipped: the controller wired to its points, frame, puff and round text; the boss
// list made of portals that lead to bosses; the fade and the title card the journeys use; and a
// navigation mesh on which the courtyard and the arena are two islands.
class PalaceContent : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        // A fatal assertion inside a helper only leaves the helper; the wrapper makes SetUp stop
        // as well, and googletest then skips the test body, so no test runs on a half-loaded
        // scene.
        ASSERT_NO_FATAL_FAILURE(Load("MayaMahal"));
        EXPECT_EQ(entry->index, 3);
    }
};

TEST_F(PalaceContent, TheControllerIsWiredToItsPointsFrameAndRoundText) {
    MayaMahalGameManager* palace = MayaMahalGameManager::instance;
    ASSERT_NE(palace, nullptr);
    EXPECT_EQ(palace->player.get(), Player::instance);
    ASSERT_TRUE(palace->bossSpawnPoint && palace->playerSpawnPoint && palace->playerReturnPoint);
    // Two is the least the frame needs here, and the boss turn test takes element 0 as the
    // position of the whole frame.
    ASSERT_GE(palace->portalPartsRotation.size(), 2u);
    for (const auto& part : palace->portalPartsRotation) {
        ASSERT_TRUE(part);
        EXPECT_FALSE(part->enabled()) << part->gameObject()->name() << ": spinning with no portal open";
        EXPECT_GE(part->transform()->childCount(), 3) << "a part that spins shows pieces";
    }
    ASSERT_TRUE(palace->portalParticles);
    EXPECT_FALSE(palace->portalParticles->activeSelf());
    EXPECT_NE(palace->portalParticles->GetComponent<ParticleSystem>(), nullptr);
    ASSERT_TRUE(palace->vanishParticle);
    // The puff has to wait for a journey; with playOnAwake set it would go off as soon as its
    // object became active.
    EXPECT_FALSE(palace->vanishParticle->playOnAwake);
    ASSERT_TRUE(palace->RoundText);
    // The text must already match the default round of 1, because opening a portal is what
    // rewrites it: the first one turns it to "Round 2".
    EXPECT_EQ(palace->RoundText->text(), "Round 1");
    ASSERT_NE(UIManager::instance, nullptr);
    ASSERT_TRUE(UIManager::instance->gamePlayCanvas);
    EXPECT_TRUE(palace->RoundText->transform()->IsChildOf(UIManager::instance->gamePlayCanvas->transform()))
        << "the round counter belongs to the play screen";

    ASSERT_NE(FadeManager::instance, nullptr);
    ASSERT_TRUE(FadeManager::instance->animator);
    EXPECT_TRUE(FadeManager::instance->animator->HasState(FadeManager::kFadeOn));
    EXPECT_TRUE(FadeManager::instance->animator->HasState(FadeManager::kFadeOff));
    ASSERT_NE(IntroScene::instance, nullptr);
    EXPECT_TRUE(IntroScene::instance->animator);
}

TEST_F(PalaceContent, EveryBossTurnOpensAPortalAtTheFrameThatLeadsToABoss) {
    GameManager* manager = GameManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->boss.empty());
    ASSERT_TRUE(manager->bossSpawnPlatform);
    // Platform and frame are separate objects placed independently in the scene, so moving one
    // without the other breaks the match; up to half a unit of drift is tolerated.
    const Vector3 platform = manager->bossSpawnPlatform->transform()->position();
    const Vector3 frame = MayaMahalGameManager::instance->portalPartsRotation[0]->transform()->position();
    EXPECT_LT(Vector3::Distance(platform, frame), 0.5f) << "the portal opens in its frame";
    for (const auto& entry : manager->boss) {
        ASSERT_TRUE(entry);
        auto* portal = entry->GetComponent<BossPortal>();
        ASSERT_NE(portal, nullptr) << entry->name() << ": the palace's boss turn hands out portals";
        bool trigger = false;
        // One trigger among the colliders is enough, so a portal may carry solid ones too; an
        // entry with no collider leaves the flag false and fails.
        for (Collider* c : entry->GetComponents<Collider>()) trigger = trigger || c->isTrigger;
        EXPECT_TRUE(trigger) << entry->name();
        ASSERT_TRUE(portal->boss) << entry->name();
        // A plain Enemy would not pass here, the component has to be a Boss.
        EXPECT_NE(portal->boss->GetComponent<Boss>(), nullptr) << entry->name();
    }
}

TEST_F(PalaceContent, TheCourtyardAndTheArenaAreTwoIslandsOfTheMesh) {
    auto* surface = FindObjectOfType<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    std::shared_ptr<const nav::NavMesh> mesh = surface->navMesh();
    // If there is no mesh, the surface's own error text becomes the failure message.
    ASSERT_TRUE(mesh) << surface->lastError();
    MayaMahalGameManager* palace = MayaMahalGameManager::instance;
    const Vector3 arrival = palace->playerSpawnPoint->position();
    const Vector3 boss = palace->bossSpawnPoint->position();
    const Vector3 back = palace->playerReturnPoint->position();
    const Vector3 portal = GameManager::instance->bossSpawnPlatform->transform()->position();
    // All four points must lie within 0.3 of the mesh before the path results mean anything: an
    // end point off the mesh also yields no complete path, and the check that the islands are
    // separate would then pass for the wrong reason.
    for (Vector3 p : {arrival, boss, back, portal}) EXPECT_TRUE(mesh->SamplePosition(p, 0.3f).has_value());
    EXPECT_EQ(mesh->CalculatePath(arrival, boss).status, nav::NavPathStatus::Complete);
    EXPECT_EQ(mesh->CalculatePath(back, portal).status, nav::NavPathStatus::Complete)
        << "the way to the portal goes round the fountain";
    // Any status short of Complete is accepted, so a path that gets only part of the way still
    // counts as separated.
    EXPECT_NE(mesh->CalculatePath(back, arrival).status, nav::NavPathStatus::Complete)
        << "nothing walks from the courtyard into the arena";
    // Every direct child of the run controller is treated as a spawn point, so a child added there
    // for another purpose must also stand where the return point can be reached.
    for (Transform* spawn : GameManager::instance->transform()->children())
        EXPECT_EQ(mesh->CalculatePath(spawn->position(), back).status, nav::NavPathStatus::Complete)
            << spawn->gameObject()->name();
}

}  // namespace
