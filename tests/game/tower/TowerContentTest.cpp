#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using tower_testing::TowerLevel;

namespace {

using TowerContent = TowerLevel;

// Everything the level's controller looks for by name is there once it has started.
TEST_F(TowerContent, TheLevelHoldsWhatItsManagerLooksFor) {
    Load(0);
    Frames(1);
    EXPECT_TRUE(manager->spawnedLabel);
    EXPECT_TRUE(manager->pauseButton);
    EXPECT_TRUE(manager->pausePanel);
    EXPECT_TRUE(manager->skipText);
    EXPECT_TRUE(manager->coinsText);
    EXPECT_TRUE(manager->loadingText);
    EXPECT_TRUE(manager->characterPosition);
    ASSERT_TRUE(manager->transitionController);
    EXPECT_TRUE(manager->transitionController->HasParameter("Transition"));
    EXPECT_TRUE(manager->defeatPanelGroup);
    EXPECT_TRUE(manager->victoryPanelGroup);
    EXPECT_TRUE(manager->tower);
    EXPECT_TRUE(manager->towerFractured);
    EXPECT_NE(GameObject::Find("Game interface"), nullptr);
    Spawner* spawner = manager->GetComponent<Spawner>();
    ASSERT_GE(spawner->spawnpoints.size(), 3u);
    for (const spawnpoint& p : spawner->spawnpoints) {
        EXPECT_TRUE(p.spawnPoint);
        EXPECT_TRUE(p.warning);
    }
    for (const enemy& e : spawner->enemies) EXPECT_TRUE(e.enemyPrefab);
}

// Each archer, arrow and walker the settings and the spawn list name is wired: sounds with clips,
// bones, the aim line, the effects left behind.
TEST_F(TowerContent, ArchersArrowsAndWalkersAreWired) {
    Load(0);
    ASSERT_GE(data->characters.size(), 3u);
    for (const Character& c : data->characters) {
        SCOPED_TRACE(c.characterName);
        ASSERT_TRUE(c.character);
        EXPECT_TRUE(c.characterRagdoll);
        auto* archer = c.character->GetComponent<PlayerArcher>();
        ASSERT_NE(archer, nullptr);
        EXPECT_TRUE(archer->idleArrow && archer->spine && archer->chest && archer->animator);
        ASSERT_TRUE(archer->bowPullAudio && archer->bowShootAudio);
        EXPECT_NE(archer->bowPullAudio->clip, nullptr);
        EXPECT_NE(archer->bowShootAudio->clip, nullptr);
        EXPECT_NE(c.character->GetComponent<LineRenderer>(), nullptr);
        EXPECT_NE(c.character->transform()->Find("Model/Spine/Chest/Arrow pointer"), nullptr);
    }
    std::vector<GameObject*> arrows{data->defaultArrow.get()};
    for (const specialArrow& s : data->specialArrows) arrows.push_back(s.arrow.get());
    for (GameObject* a : arrows) {
        ASSERT_NE(a, nullptr);
        auto* arrow = a->GetComponent<::Arrow>();
        ASSERT_NE(arrow, nullptr);
        EXPECT_NE(arrow->hit, nullptr);
        EXPECT_NE(arrow->iceHit, nullptr);
        EXPECT_EQ(static_cast<bool>(arrow->freezeArea), arrow->arrowType == arrowTypes::Freeze);
        EXPECT_EQ(static_cast<bool>(arrow->explosion), arrow->arrowType == arrowTypes::Explode);
    }
    for (const enemy& e : manager->GetComponent<Spawner>()->enemies) {
        auto* walker = e.enemyPrefab->GetComponent<::Enemy>();
        ASSERT_NE(walker, nullptr);
        EXPECT_TRUE(walker->ragdoll && walker->healthBar && walker->healthBarFill && walker->bloodEffect &&
                    walker->iceFractured && walker->coinEffect && walker->leg);
        for (const char* part : {"Model/head_end", "Model/chest", "Model/legs collider"})
            EXPECT_NE(e.enemyPrefab->transform()->Find(part), nullptr) << part;
    }
}

// Every button of the level's screens does something when clicked.
TEST_F(TowerContent, EveryButtonIsBound) {
    Load(1);
    Frames(1);
    for (Button* b : rt.FindObjectsOfType<Button>(true)) {
        if (b->gameObject()->transform()->parent() &&
            b->gameObject()->transform()->parent()->gameObject()->name() == "Stars")
            continue;  // the stars only show
        if (b->gameObject()->HierarchyPath().find("/MapsCanvas") == 0) continue;
        const bool bound = b->onClick.GetPersistentEventCount() > 0 || b->onClick.ListenerCount() > 0;
        EXPECT_TRUE(bound) << b->gameObject()->HierarchyPath();
    }
}

}  // namespace
