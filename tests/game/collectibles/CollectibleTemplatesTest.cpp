/*
 * Loads the pickup, rune and relic prefabs from the source tree's assets folder and checks how
 * they are set up. The fixture points the asset database there, registers the game types and reads
 * the layer names before a test body runs, and points the database back afterwards. Each test then
 * works on an instantiated copy, not on the loaded template. Only the rune test steps the runtime,
 * because a rune's kind and visible stone are compared after a frame has run.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/collectibles/Pickup.h"
#include "game/collectibles/Relic.h"
#include "game/collectibles/Rune.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The shipped templates of the collectibles, as the run controller copies them into the arena.
class CollectibleTemplates : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        RegisterGameTypes();
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no prefab is loaded
        // without the layer names.
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
    }
    void TearDown() override { AssetDatabase::SetRoot("assets"); }
    // ASSERT macros cannot be used in a function that returns a value, so a failed load is
    // recorded with EXPECT and reported as null. Callers must assert the result before using it.
    GameObject* Copy(const char* asset) {
        GameObject* t = SceneLoader::LoadPrefab(asset);
        EXPECT_NE(t, nullptr) << asset;
        return t ? Instantiate(t, Vector3{0, 0, 4}, Quaternion::identity()) : nullptr;
    }
    // First, so it outlives the runtime: the store, the log and the frame rate come back after it.
    velkor::testing::ProcessStateScope state;
    Runtime rt;
};

TEST_F(CollectibleTemplates, PickupsRefillTheirOwnBarBehindASphereTrigger) {
    struct Case {
        const char* asset;
        bool health;
    } cases[] = {{"prefabs/pickup_health", true}, {"prefabs/pickup_mana", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        GameObject* go = Copy(c.asset);
        ASSERT_NE(go, nullptr);
        auto* pickup = go->GetComponent<Pickup>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->healthAmount > 0, c.health);
        // Exactly one of the two amounts may be positive, so a health pickup that also refilled
        // mana would fail here.
        EXPECT_EQ(pickup->manaAmount > 0, !c.health);
        EXPECT_EQ(pickup->speed, 50);
        EXPECT_NE(pickup->clip, nullptr);
        auto* trigger = go->GetComponent<SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
    }
}

TEST_F(CollectibleTemplates, ACopiedRuneShowsTheStoneOfItsOwnKind) {
    // Fixed seeds keep the run repeatable. The checks hold for either kind, so no particular mix
    // of kinds is required.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Random::InitState(seed);
        GameObject* go = Copy("prefabs/rune");
        ASSERT_NE(go, nullptr);
        rt.StepHeadless();
        auto* rune = go->GetComponent<Rune>();
        ASSERT_NE(rune, nullptr);
        ASSERT_TRUE(rune->HealthStone && rune->ManaStone);
        // A stone still belonging to the template would have another parent, and switching it
        // would not change this copy.
        EXPECT_EQ(rune->HealthStone->transform()->parent(), go->transform()) << "the copy's own stones";
        EXPECT_EQ(rune->HealthStone->activeSelf(), rune->runeType == Rune::Type::Health);
        EXPECT_EQ(rune->ManaStone->activeSelf(), rune->runeType == Rune::Type::Mana);
        EXPECT_NE(rune->GetComponent<SphereCollider>(), nullptr);
    }
}

TEST_F(CollectibleTemplates, ARelicLiesBehindASphereTrigger) {
    GameObject* go = Copy("prefabs/relic");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<Relic>(), nullptr);
    auto* trigger = go->GetComponent<SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
}

}  // namespace
