#include <gtest/gtest.h>

#include "game/tower/MainMenu.h"
#include "game/tower/Tutorial.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;

namespace {

// The shipped tower tutorial ("tutorial"), loaded headless with the archer the test chooses.
class TowerTutorial : public tower_testing::TowerLevel {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        state.Keep(AudioListener::volume);
        AudioListener::volume = 1.0f;
    }
    void LoadTutorial(int selectedCharacter) {
        PlayerPrefs::SetInt("selectedCharacter", selectedCharacter);
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("tutorial"));
        target = rt.FindObjectOfType<Tutorial>();
        ASSERT_NE(target, nullptr);
        Frames(1);
    }
    // The shot the hint hand shows: press on the play area, pull down, let go. It reaches the target
    // for every archer of the list.
    // Returns once the arrow has struck (or a flight's time has passed).
    void ShootAtTheTarget() {
        Drag(kTargetDrag);
        for (int i = 0; i < 45 && !target->wasHit(); ++i) Frames(1);
    }
    static int ActiveBuildIndex() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }

    static constexpr float kTargetDrag = -105.0f;
    Tutorial* target = nullptr;
};

TEST_F(TowerTutorial, TheHandShowsTheDragUntilTheFirstTouch) {
    LoadTutorial(0);
    ASSERT_NE(target->hand.get(), nullptr);
    EXPECT_TRUE(target->hand->activeInHierarchy());
    ASSERT_NE(target->animator.get(), nullptr);
    EXPECT_FALSE(target->animator->enabled()) << "the target moves before it is hit";
    // The hand moves along its drag path.
    const Vector3 start = target->hand->transform()->localPosition();
    Seconds(1.0f);
    EXPECT_GT((target->hand->transform()->localPosition() - start).magnitude(), 0.05f);

    EventSystem& ev = EventSystem::Current();
    ev.PointerDown(1, Screen::FromReference({1300, 500}));
    Frames(1);
    EXPECT_FALSE(target->hand->activeSelf());
    ev.PointerUp(1, Screen::FromReference({1300, 500}));
    Seconds(2.0f);
    EXPECT_FALSE(target->hand->activeSelf()) << "the hand came back";
    EXPECT_FALSE(target->wasHit());
}

TEST_F(TowerTutorial, TheHitSoundsWakesTheTargetAndLeadsOnASecondLater) {
    struct Case {
        int character;
        bool owned;
        const char* leadsTo;  // the level for an owned archer, the menu for one not owned
    };
    for (const Case& c :
         {Case{0, true, "IndraTower1"}, Case{1, false, "IndraTower"}, Case{2, true, "IndraTower1"}}) {
        SCOPED_TRACE(c.character);
        PlayerPrefs::SetInt("Character" + std::to_string(c.character), c.owned ? 1 : 0);
        LoadTutorial(c.character);
        ASSERT_EQ(MainMenu::Owned(c.character), c.owned);
        EXPECT_EQ(rt.FindObjectsOfType<PlayerArcher>().size(), 1u)
            << "the tutorial is played with any archer";
        (void)Played("target_hit");
        ShootAtTheTarget();
        ASSERT_TRUE(target->wasHit()) << "the hand's drag missed the target";
        EXPECT_EQ(Played("target_hit"), 1);
        EXPECT_TRUE(target->animator->enabled());
        EXPECT_EQ(ActiveBuildIndex(), 8);
        // A second arrow in the target, before the scene is left, plays nothing more and loads once.
        Seconds(0.2f);
        Drag(kTargetDrag);
        Seconds(0.5f);
        EXPECT_EQ(Played("target_hit"), 0);
        EXPECT_EQ(ActiveBuildIndex(), 8);
        Seconds(1.5f);  // the target's second, then the screen transition's
        EXPECT_EQ(ActiveBuildIndex(), SceneManager::FindBuildEntry(c.leadsTo)->index);
    }
}

TEST_F(TowerTutorial, AMissLeadsNowhere) {
    LoadTutorial(0);
    Drag(40.0f);  // up: the arrow drops short into the valley
    Seconds(3.0f);
    EXPECT_FALSE(target->wasHit());
    EXPECT_FALSE(target->animator->enabled());
    EXPECT_EQ(ActiveBuildIndex(), 8);
}

}  // namespace
