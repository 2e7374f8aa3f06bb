/*
 * Loads the shipped tower levels headless and checks their data against what the game code reads
 * from it. The fixture's Load opens a level by build name and sets `manager` and `data`, and no
 * frame has run at that point. Tests that only read wiring or numbers stop there, while those that
 * need the level started step frames first. The last two tests load several levels in turn within
 * one runtime, so `manager` is replaced on each pass and must be read again after each Load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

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
    // Load runs no frame, so this single step is what lets the level start before the fields below
    // are read.
    Frames(1);
    EXPECT_TRUE(manager->spawnedLabel);
    EXPECT_TRUE(manager->pauseButton);
    EXPECT_TRUE(manager->pausePanel);
    EXPECT_TRUE(manager->skipText);
    EXPECT_TRUE(manager->coinsText);
    EXPECT_TRUE(manager->loadingText);
    EXPECT_TRUE(manager->characterPosition);
    // An assert here, unlike its neighbours, because the next line calls through this reference
    // and would crash on a null one.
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
    // The default arrow goes first and the special ones follow, so one loop holds them all to the
    // same rules. A null entry stops the test at the assert below.
    std::vector<GameObject*> arrows{data->defaultArrow.get()};
    for (const specialArrow& s : data->specialArrows) arrows.push_back(s.arrow.get());
    for (GameObject* a : arrows) {
        ASSERT_NE(a, nullptr);
        auto* arrow = a->GetComponent<::Arrow>();
        ASSERT_NE(arrow, nullptr);
        EXPECT_NE(arrow->hit, nullptr);
        EXPECT_NE(arrow->iceHit, nullptr);
        // Comparing the two truth values checks both directions: a Freeze arrow without a freeze
        // area fails, and so does any other arrow that carries one. The explosion check below
        // works the same way.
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
    // Listeners added in code exist only once the level has started, so a frame must pass before
    // they are counted.
    Frames(1);
    for (Button* b : rt.FindObjectsOfType<Button>(true)) {
        if (b->gameObject()->transform()->parent() &&
            b->gameObject()->transform()->parent()->gameObject()->name() == "Stars")
            continue;  // the stars only show
        // A result of 0 means the path begins with this text; a button that merely has it further
        // along its path is still checked.
        if (b->gameObject()->HierarchyPath().find("/MapsCanvas") == 0) continue;
        // Either kind of binding is enough: calls stored with the button, or listeners added at
        // run time.
        const bool bound = b->onClick.GetPersistentEventCount() > 0 || b->onClick.ListenerCount() > 0;
        EXPECT_TRUE(bound) << b->gameObject()->HierarchyPath();
    }
}

// The five levels: each unlocks the next level's menu button and leads on to it by name, the last
// one home; each sends more walkers, faster, over at least as many lanes, and announces the kinds it
// brings for the first time with their own pictures and texts.
TEST_F(TowerContent, TheLevelsRiseInDifficultyAndLeadOnByName) {
    struct Figures {
        size_t lanes = 0, entries = 0;
        float perMinute = 0, lives = 0;
    };
    // Kinds introduced by earlier levels. This set and `before` outlive each pass of the loop, so
    // the levels must be visited in ascending order.
    std::set<std::string> met;
    Figures before;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "IndraTower" + std::to_string(n);
        SCOPED_TRACE(name);
        Load(0, name.c_str());
        // A failed assert inside Load returns only from Load. Without this check the loop would go
        // on with the `manager` of the level before.
        if (HasFatalFailure()) return;
        EXPECT_EQ(manager->nextLevelButtonIndex, n);
        if (n < 5) {
            EXPECT_EQ(manager->nextScene, "IndraTower" + std::to_string(n + 1));
            EXPECT_NE(SceneManager::FindBuildEntry(manager->nextScene), nullptr);
        } else {
            EXPECT_EQ(manager->nextScene, "") << "the last level leads home";
        }
        const Spawner* spawner = manager->GetComponent<Spawner>();
        Figures f;
        f.lanes = spawner->spawnpoints.size();
        f.entries = spawner->enemies.size();
        float sending = 0;  // the time the list takes to send, up to its last entry
        std::set<std::string> announced;
        for (size_t i = 0; i < spawner->enemies.size(); ++i) {
            const enemy& e = spawner->enemies[i];
            ASSERT_TRUE(e.enemyPrefab);
            const auto* walker = e.enemyPrefab->GetComponent<::Enemy>();
            ASSERT_NE(walker, nullptr);
            EXPECT_LT(e.spawnPointIndex, static_cast<int>(f.lanes));
            // The last entry's delay is left out because nothing is sent after it: delays of 3, 2
            // and 4 seconds add up to 5.
            if (i + 1 < spawner->enemies.size()) sending += e.delay;
            // Lives are summed per entry, not per kind, so a walker listed twice counts twice.
            f.lives += static_cast<float>(walker->startLives);
            const std::string kind = e.enemyPrefab->name();
            // `met` rules out kinds from earlier levels and `announced` rules out repeats within
            // this one. In the first level a list of A, A, B must therefore carry the flags true,
            // false, true.
            const bool firstHere = !met.contains(kind) && !announced.contains(kind);
            EXPECT_EQ(e.newEnemy, firstHere) << kind << " at entry " << i;
            if (e.newEnemy) {
                announced.insert(kind);
                EXPECT_FALSE(e.name.empty() || e.description.empty());
                for (const std::string& sprite : {e.bigImage, e.smallImage})
                    EXPECT_TRUE(std::filesystem::exists(std::string(VELKOR_SOURCE_DIR) + "/assets/ui/" +
                                                        sprite + ".png"))
                        << sprite;
            }
        }
        // The first level is exempt because every kind in it is new.
        if (n > 1) {
            EXPECT_EQ(announced.size(), 1u) << "one new kind a level";
        }
        met.insert(announced.begin(), announced.end());
        // Entries per second scaled to a minute: 10 entries sent over 30 seconds give 20.
        f.perMinute = static_cast<float>(f.entries) / sending * 60.0f;
        if (n > 1) {
            EXPECT_GE(f.lanes, before.lanes);
            EXPECT_GT(f.entries, before.entries);
            EXPECT_GT(f.perMinute, before.perMinute);
            EXPECT_GT(f.lives, before.lives);
        }
        before = f;
    }
    // Levels two to five add one kind each, four in all, so reaching six takes at least two kinds
    // in the first level.
    EXPECT_GE(met.size(), 6u);
}

// `next` opens the following level by its name, wherever the build list puts it.
TEST_F(TowerContent, NextOpensTheFollowingLevelByNameWhereverItSits) {
    // Another scene ahead of the levels shifts every level's build index by one.
    std::vector<BuildEntry> shifted;
    for (const BuildEntry& e : SceneManager::BuildList()) {
        // The index 0 is only a placeholder, since the loop below renumbers the whole list.
        if (e.name == "IndraTower1") shifted.push_back({0, "tutorial", "scenes/training"});
        shifted.push_back(e);
    }
    // Each index must match its position again after the insertion: a level that stood at 4 now
    // carries 5.
    for (size_t i = 0; i < shifted.size(); ++i) shifted[i].index = static_cast<int>(i);
    // The list has to be in place before Load, which looks the level up in it by name.
    SceneManager::SetBuildList(shifted);
    struct Case {
        const char* level;
        const char* opens;
    };
    // A first, a middle and a last level; the last has an empty `nextScene`, which must lead to
    // Home.
    for (const Case& c : {Case{"IndraTower1", "IndraTower2"}, Case{"IndraTower4", "IndraTower5"},
                          Case{"IndraTower5", "Home"}}) {
        SCOPED_TRACE(c.level);
        Load(0, c.level);
        if (HasFatalFailure()) return;
        Frames(1);
        manager->endGame(true);
        manager->next();
        // 36 frames at the fixture's 30 a second, time enough for the scene change that `next`
        // begins.
        Seconds(1.2f);
        ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene()->name, c.opens);
    }
}

}  // namespace
