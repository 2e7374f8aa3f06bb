/*
 * Checks that the shop and achievement screens of the IntoTheDark scene are completely wired and
 * that their widgets make a click sound. SetUp loads the scene, and each test calls ShowBoth
 * before anything else, because the level managers and counters are read through instances that
 * exist once their screens have been shown. From there the tests compare saved references, child
 * counts and names with what the components rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/progression/AbilityLevelManager.h"
#include "game/progression/Achievement.h"
#include "game/progression/AchievementRudraCount.h"
#include "game/progression/BowInfo.h"
#include "game/progression/BowLevelManager.h"
#include "game/progression/CurrentMedal.h"
#include "game/rewards/ShopRelicCount.h"
#include "game/rewards/ShopRudraCount.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/UIManager.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// IntoTheDark's shop and achievement screens as shipped: reachable from the home screen, every
// reference their components need is set, and every widget a player presses clicks.
class MenuScreensContent : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load("IntoTheDark"));
    }
    // Shows both screens, so that their components come to life.
    void ShowBoth() {
        ASSERT_NE(UIManager::instance, nullptr);
        // Both canvases go into one call so that they are shown together, and the step then gives
        // their components a frame to start.
        UIManager::instance->DisplayCanvas(
            {UIManager::instance->shopCanvas, UIManager::instance->achievementCanvas});
        rt.StepHeadless();
    }
};

TEST_F(MenuScreensContent, TheScreensAreTheManagersAndEveryReferenceIsSet) {
    ShowBoth();
    EXPECT_EQ(UIManager::instance->shopCanvas, GameObject::Find("/Canvas/Shop"));
    EXPECT_EQ(UIManager::instance->achievementCanvas, GameObject::Find("/Canvas/Achievements"));

    BowLevelManager* bows = BowLevelManager::instance;
    ASSERT_NE(bows, nullptr);
    EXPECT_TRUE(bows->bowModelsParent && bows->levelsPanel && bows->upgradeCostImage && bows->buyPanel &&
                bows->buyCostImage && bows->buyCostText && bows->buyBtn && bows->powerLvl &&
                bows->attackSpeedLvl && bows->powerLvlBtn && bows->attackSpeedBtn && bows->powerLvlCostText &&
                bows->attackSpeedCostText);
    // Fails if either of the two icon names is empty, not only when both are.
    EXPECT_FALSE(bows->rudraIcon.empty() || bows->relicIcon.empty());
    // One entry and one model per bow the hero can carry, with the pips of six levels.
    std::vector<BowInfo*> entries =
        GameObject::Find("/Canvas/Shop/BowRow")->GetComponentsInChildren<BowInfo>();
    // Fatal and exact, because the loop below indexes entries 0 to 8.
    ASSERT_EQ(entries.size(), 9u);
    for (int id = 0; id < 9; ++id) {
        SCOPED_TRACE(id);
        // The position in the row, the ID and the object names must all agree. For bow 3, the
        // fourth entry must have ID 3, and a child named 3 must exist both under the shop's models
        // and under the hero's BowHolder. Reordering the row without renumbering breaks this.
        EXPECT_EQ(entries[static_cast<size_t>(id)]->ID, id);
        EXPECT_TRUE(entries[static_cast<size_t>(id)]->toggle);
        EXPECT_NE(bows->bowModelsParent->transform()->Find(std::to_string(id)), nullptr);
        EXPECT_NE(GameObject::Find("/Player/Model/BowHolder/" + std::to_string(id)), nullptr);
    }
    EXPECT_EQ(bows->powerLvl->transform()->childCount(), 6);
    EXPECT_EQ(bows->attackSpeedLvl->transform()->childCount(), 6);

    AbilityLevelManager* abilities = AbilityLevelManager::instance;
    ASSERT_NE(abilities, nullptr);
    for (GameObject* pips :
         {abilities->speedBoostLvl.get(), abilities->tripleShotLvl.get(), abilities->powerShotLvl.get()}) {
        // Checked inside the loop because the next line goes through the pointer to count its
        // children.
        ASSERT_NE(pips, nullptr);
        EXPECT_EQ(pips->transform()->childCount(), 6);
    }
    EXPECT_TRUE(abilities->speedBoostBtn && abilities->tripleShotBtn && abilities->powerShotBtn &&
                abilities->speedBoostCostText && abilities->tripleShotCostText &&
                abilities->powerShotCostText);
    EXPECT_NE(ShopRudraCount::instance, nullptr);
    EXPECT_NE(ShopRelicCount::instance, nullptr);

    std::vector<Achievement*> rows =
        GameObject::Find("/Canvas/Achievements/Rows")->GetComponentsInChildren<Achievement>();
    // A lower bound, so further achievements can be added without touching this test, unlike the
    // bows, whose number is fixed.
    EXPECT_GE(rows.size(), 6u);
    for (Achievement* row : rows) {
        SCOPED_TRACE(row->name());
        EXPECT_TRUE(row->medalHolder && row->rudraText && row->collectButton && row->collectedText &&
                    row->floatIcon && row->progressText);
    }
    ASSERT_NE(AchievementRudraCount::instance, nullptr);
    EXPECT_TRUE(AchievementRudraCount::instance->icon && AchievementRudraCount::instance->rudraText);
    auto* medal = GameObject::Find("/Canvas/Achievements/Medals/BestMedal")->GetComponent<CurrentMedal>();
    ASSERT_NE(medal, nullptr);
    EXPECT_TRUE(medal->medalList && medal->image);
}

TEST_F(MenuScreensContent, EveryWidgetAPlayerPressesClicks) {
    ShowBoth();
    int checked = 0;
    for (const char* screen : {"/Canvas/Shop", "/Canvas/Achievements"}) {
        // The true argument takes in widgets that are hidden at the moment, so they need a click
        // sound too.
        for (Selectable* widget : GameObject::Find(screen)->GetComponentsInChildren<Selectable>(true)) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test: a widget named Medal2 is skipped, but BestMedal is not.
            const std::string& name = widget->name();
            // Medals are pictures that light up, not buttons; Collect plays the click itself.
            if (name.rfind("Medal", 0) == 0 || name == "CollectButton") continue;
            SCOPED_TRACE(std::string(screen) + ": " + name);
            // A widget can click in two ways: through a saved call on its onClick, recognised by
            // method name alone, or through a ButtonClickSound component. A widget that is not a
            // Button, such as a toggle, can pass only by the second.
            bool bound = false;
            if (auto* button = dynamic_cast<Button*>(widget))
                for (const PersistentCall& call : button->onClick.persistentCalls)
                    bound = bound || call.method == "PlayButtonClickSound";
            EXPECT_TRUE(bound || widget->GetComponent<ButtonClickSound>() != nullptr);
            ++checked;
        }
    }
    // Guards against a search that finds nothing or skips too much: at least ten widgets must
    // really have been examined.
    EXPECT_GT(checked, 9);
}

}  // namespace
