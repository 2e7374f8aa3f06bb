/*
 * Exercises the home screen's chest counter, which turns one saved number of stars into closed
 * chests, a remainder out of 25 and a bar fill. Make saves the stars, wires the labels and
 * activates the object; the tests then open, win or write chests and compare the store with what
 * is shown. Opening also loads the real chest scene, so that test steps frames to follow the load
 * and the later unload.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/progression/SavedKeys.h"
#include "game/rewards/Chest.h"
#include "platform/anim/Animation.h"
#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// The home screen's chest counter with its badge (which carries the shipped pop animation), over a
// fresh store and the shipped build list, so that opening loads the real chest scene.
class ChestCounter : public ::testing::Test {
   protected:
    void SetUp() override {
        // The asset root is built from a compile-time path and set before the clips and scenes are
        // loaded. It is global, so TearDown changes it back for the tests that follow.
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
        Application::isDevelopmentBuild = false;
        RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        ASSERT_TRUE(SceneManager::LoadBuildList(&error)) << error;
    }
    void TearDown() override {
        SceneManager::Reset();
        PlayerPrefs::ResetMemoryStore();
        AssetDatabase::SetRoot("assets");
        Application::targetFrameRate = -1;
    }

    // Builds the counter with `stars` saved.
    void Make(int stars) {
        SavedKeys::ChestCoin.SetInt(stars);
        GameObject* home = GameObject::Create("Chest");
        // Kept inactive while its references are filled in, so that the counter starts up with its
        // labels, bar and saved stars already in place.
        home->SetActive(false);
        chest = home->AddComponent<Chest>();
        badge = GameObject::Create("Badge");
        badge->transform()->SetParent(home->transform(), false);
        auto* animation = badge->AddComponent<Animation>();
        animation->clips = ClipLibraryAsset::Load("animations/chest_badge");
        // Without automatic play, an animation seen running must have been started by the counter.
        animation->playAutomatically = false;
        chest->countText = GameObject::Create("CountText")->AddComponent<Text>();
        chest->countText->transform()->SetParent(badge->transform(), false);
        chest->starFillText = GameObject::Create("StarFill")->AddComponent<Text>();
        chest->barFill = GameObject::Create("Bar")->AddComponent<Image>();
        home->SetActive(true);
    }

    // Belongs to the fixture, so it exists before SetUp and outlives TearDown; the objects made in
    // between rely on it.
    Runtime rt;
    Chest* chest = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(ChestCounter, ShowsClosedChestsAndTheStarsTowardsTheNext) {
    Make(57);
    EXPECT_EQ(Chest::instance, chest);
    // 57 stars are 2 chests of 25 with 7 left over, and 7 / 25 = 0.28 of the bar.
    EXPECT_EQ(chest->countText->text(), "2");
    EXPECT_EQ(chest->starFillText->text(), "7/25");
    EXPECT_NEAR(chest->barFill->fillAmount(), 0.28f, 1e-6f);
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(ChestCounter, OpeningSpendsOneChestAndLoadsTheChestSceneOnTop) {
    Make(57);
    Scene* home = SceneManager::GetActiveScene();
    auto* homeCanvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    chest->OpenChest();
    // 57 - 25 = 32, which is 1 chest and again 7 over: opening changes the chest count but not the
    // progress towards the next.
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 32);
    EXPECT_EQ(chest->countText->text(), "1");
    EXPECT_EQ(chest->starFillText->text(), "7/25");

    // The stars are spent inside the call, while the scene is looked for after a frame has run.
    rt.StepHeadless();
    EXPECT_NE(SceneManager::GetSceneByName("Chest"), nullptr);
    // Additive: the home screen stays loaded underneath.
    EXPECT_EQ(SceneManager::GetActiveScene(), home);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // The chest shows alone while it is open; the screen underneath comes back when it closes.
    EXPECT_FALSE(homeCanvas->enabled());
    SceneManager::UnloadSceneAsync("Chest");
    // The unload is asynchronous, so it gets a few frames to finish before the scene and the
    // canvas are checked.
    for (int i = 0; i < 3; ++i) rt.StepHeadless();
    EXPECT_EQ(SceneManager::GetSceneByName("Chest"), nullptr);
    EXPECT_TRUE(homeCanvas->enabled());
}

TEST_F(ChestCounter, BelowOneChestTheBadgeHidesAndOpeningDoesNothing) {
    Make(24);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(chest->starFillText->text(), "24/25");
    chest->OpenChest();
    // Gives a wrongly requested load the frame it would need to appear.
    rt.StepHeadless();
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 24);
    EXPECT_EQ(SceneManager::GetSceneByName("Chest"), nullptr);
}

TEST_F(ChestCounter, AWonChestAddsOneChestOfStarsAndPopsTheBadge) {
    Make(3);
    auto* animation = badge->GetComponent<Animation>();
    rt.StepHeadless();
    EXPECT_FALSE(animation->isPlaying());

    chest->UpdateCount(1);
    // 3 + 25 = 28: the badge, hidden below 25, appears with 1 chest while the 3 loose stars are
    // kept.
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 28);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(chest->countText->text(), "1");
    EXPECT_TRUE(animation->isPlaying());

    // Taking a chest back plays nothing.
    for (int i = 0; i < 30; ++i) rt.StepHeadless();
    // The 30 frames before this let the first pop run out; otherwise it could be mistaken for one
    // started by this call.
    chest->UpdateCount(-1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 3);
}

TEST_F(ChestCounter, WritingCoinSavesAndRefreshes) {
    Make(0);
    chest->set_Coin(50);
    EXPECT_EQ(SavedKeys::ChestCoin.GetInt(), 50);
    EXPECT_EQ(chest->countText->text(), "2");
    // An exact multiple leaves nothing over, so the bar reads empty and not full: 50 is 2 chests
    // and 0 of 25.
    EXPECT_EQ(chest->starFillText->text(), "0/25");
    EXPECT_FLOAT_EQ(chest->barFill->fillAmount(), 0.0f);
}

}  // namespace
