/*
 * Plays through the menu scene by clicking its buttons and checks what is shown, what is saved and
 * which scene ends up active. A test first writes the saved keys, then calls LoadMenu, which finds
 * the new scene's MainMenu, and mostly Begin, which leaves the first screen for the character and
 * level choice. The keys have to be in place before the load, because the menu takes its state
 * from them as it starts. Each load replaces the menu pointer, so pointers to buttons or models
 * from an earlier load must not be kept.
 */
#include <gtest/gtest.h>

#include "game/tower/MainMenu.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;

namespace {

// The shipped tower menu (build index 4), loaded headless after the test has set the saved keys.
class TowerMenu : public tower_testing::TowerLevel {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        // Keep comes before the assignment, so that it sees the listener's value from before this
        // test.
        state.Keep(AudioListener::volume);
        AudioListener::volume = 1.0f;  // whatever an earlier scene left
    }
    void LoadMenu() {
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("IndraTower"));
        menu = rt.FindObjectOfType<MainMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->data, nullptr);
        // The menu needs one frame to set itself up before its state can be read. A test that has
        // to step in between the load and this frame does the loading itself.
        Frames(1);
    }
    // The first screen's start button, as a player presses it.
    void Begin() {
        Click(GameObject::Find("Start button"));
        Frames(1);
    }
    static GameObject* Object(const char* name) { return GameObject::Find(name); }
    // A name that is not found counts as not shown, the same as an object that is inactive or has
    // an inactive parent.
    static bool Shown(const char* name) {
        GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
    // Levels count from 1 and the list from 0, so level 1 is levelButtons[0].
    GameObject* LevelButton(int n) const { return menu->levelButtons[static_cast<size_t>(n - 1)].get(); }
    // The question mark sets a missing object or one without a Text apart from a label that is
    // merely blank.
    static std::string TextOf(const char* name) {
        GameObject* go = Object(name);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : "?";
    }
    // Gives -1 when no scene is active, which matches no build index.
    static int ActiveBuildIndex() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }

    MainMenu* menu = nullptr;
};

TEST_F(TowerMenu, FirstStartIsSilentPoorAndOffersArjunAndTheFirstLevel) {
    LoadMenu();
    // SetUp left the volume at 1, so the silence is the menu's doing: with no saved sound setting
    // it starts switched off.
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(menu->musicButtonImage->sprite, menu->musicDisabledSprite);
    EXPECT_FALSE(Shown("Character selection")) << "the first screen comes first";
    Begin();
    // The animator's integer tells which page is up: 1 is the selection reached by the start
    // button, and the Info button switches it to 2.
    EXPECT_EQ(menu->mainMenuController->GetInteger("Main menu"), 1);
    EXPECT_TRUE(Shown("Character selection"));
    EXPECT_EQ(TextOf("Coins label"), "0");
    EXPECT_EQ(menu->currentCharacterIndex, 0);
    EXPECT_EQ(TextOf("Character name"), "Arjun");
    EXPECT_NE(menu->currentCharacter.get(), nullptr);
    EXPECT_FALSE(Shown("Character lock"));
    EXPECT_FALSE(Shown("Buy button"));
    EXPECT_FALSE(Shown("Price label"));
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        GameObject* b = LevelButton(n);
        EXPECT_EQ(b->GetComponent<Button>()->interactable, n == 1);
        // The lock is the inverse of the button here because all the levels are in the build. A
        // level that is open but missing from the build has neither a lock nor a usable button.
        EXPECT_EQ(b->transform()->Find("Lock")->gameObject()->activeSelf(), n != 1);
    }
    // The shown model only plays its idle: it never aims or shoots.
    EXPECT_FALSE(menu->currentCharacter->GetComponent<PlayerArcher>()->enabled());
}

TEST_F(TowerMenu, TheSoundButtonSwitchesTheListenerAndRemembersIt) {
    LoadMenu();
    Click(Object("Sound button"));
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(menu->musicButtonImage->sprite, menu->musicEnabledSprite);
    EXPECT_EQ(PlayerPrefs::GetInt("audio", -1), 1);
    Click(Object("Sound button"));
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(menu->musicButtonImage->sprite, menu->musicDisabledSprite);
    EXPECT_EQ(PlayerPrefs::GetInt("audio", -1), 0);
    // A saved "on" is applied at the next visit.
    PlayerPrefs::SetInt("audio", 1);
    // The listener is silenced by hand first, so the volume of 1 after the load can only come from
    // the saved key.
    AudioListener::volume = 0.0f;
    LoadMenu();
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(menu->musicButtonImage->sprite, menu->musicEnabledSprite);
}

TEST_F(TowerMenu, TheArrowsHideAtTheEndsOfTheListAndTheChoiceIsSavedAtEachStep) {
    LoadMenu();
    Begin();
    const int last = static_cast<int>(menu->data->characters.size()) - 1;
    // With at least three archers there is one in the middle of the list, where both arrows have
    // to show.
    ASSERT_GE(last, 2);
    EXPECT_FALSE(Shown("left"));
    EXPECT_TRUE(Shown("right"));
    for (int i = 1; i <= last; ++i) {
        Click(Object("right"));
        EXPECT_EQ(PlayerPrefs::GetInt("selectedCharacter", -1), i);
        EXPECT_EQ(TextOf("Character name"), menu->data->characters[static_cast<size_t>(i)].characterName);
        EXPECT_TRUE(Shown("left"));
        EXPECT_EQ(Shown("right"), i < last);
    }
    // Past the end there is nothing to show.
    menu->characterRight();
    // The right button is hidden at the end of the list, so the method was called directly to show
    // that it keeps the index in range by itself.
    EXPECT_EQ(menu->currentCharacterIndex, last);
    Click(Object("left"));
    EXPECT_EQ(menu->currentCharacterIndex, last - 1);
    // One model at a time: the one shown before is gone at the end of the frame.
    Frames(1);
    EXPECT_EQ(rt.FindObjectsOfType<PlayerArcher>().size(), 1u);
}

TEST_F(TowerMenu, BuyingWithExactlyThePriceUnlocksAtOnceAndTooFewCoinsDoNothing) {
    struct Case {
        int coinsAboveThePrice;
        bool bought;
    };
    // At a price of 1500 the cases start with 1500, 1499 and 1750 coins. They end with 0, an
    // untouched 1499 and 250.
    for (const Case& c : {Case{0, true}, Case{-1, false}, Case{250, true}}) {
        SCOPED_TRACE(c.coinsAboveThePrice);
        PlayerPrefs::SetInt("selectedCharacter", 1);
        // Saved keys outlive a load, and the first case buys this archer. Without the reset the
        // third case would start with him already owned.
        PlayerPrefs::SetInt("Character1", 0);
        const int price = 1500;
        PlayerPrefs::SetInt("Coins", price + c.coinsAboveThePrice);
        LoadMenu();
        // The coins have to be saved before the menu exists, so the price is written out above and
        // compared here with the data it has to match.
        ASSERT_EQ(menu->data->characters[1].price, price);
        Begin();
        EXPECT_TRUE(Shown("Character lock"));
        EXPECT_TRUE(Shown("Buy button"));
        EXPECT_EQ(TextOf("Price label"), std::to_string(price));
        Click(Object("Buy button"));
        const int left = c.bought ? c.coinsAboveThePrice : price + c.coinsAboveThePrice;
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), left);
        EXPECT_EQ(TextOf("Coins label"), std::to_string(left));
        EXPECT_EQ(PlayerPrefs::GetInt("Character1", 0), c.bought ? 1 : 0);
        EXPECT_EQ(Shown("Character lock"), !c.bought);
        EXPECT_EQ(Shown("Buy button"), !c.bought);
        EXPECT_EQ(Shown("Price label"), !c.bought);
        // The rest starts a level, which the failed purchase does not allow.
        if (!c.bought) continue;
        // The level can be started with him at once.
        Click(LevelButton(1));
        EXPECT_FALSE(menu->characterWarning->activeSelf());
        // The level loads only after the transition, and 1.2 seconds are enough for it to finish.
        // The next case then goes back to the menu through LoadMenu.
        Seconds(1.2f);
        EXPECT_EQ(ActiveBuildIndex(), 9);
        EXPECT_EQ(PlayerPrefs::GetInt("selectedCharacter", -1), 1);
    }
}

TEST_F(TowerMenu, ALevelWithAnArcherNotOwnedRaisesTheWarningFromItsStartOnEachPressAndLoadsNothing) {
    LoadMenu();
    Begin();
    Click(Object("right"));
    // The step to the right selected archer 1, who is not owned when nothing has been saved.
    ASSERT_FALSE(MainMenu::Owned(1));
    GameObject* warning = menu->characterWarning.get();
    ASSERT_NE(warning, nullptr);
    auto* rect = warning->GetComponent<RectTransform>();
    auto* group = warning->GetComponent<CanvasGroup>();
    const float startY = menu->characterWarningStartPos.y;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, startY);
    EXPECT_FALSE(warning->activeSelf());

    Click(LevelButton(1));
    EXPECT_TRUE(warning->activeSelf());
    Seconds(1.0f);
    // Rising all the while, fully visible until its time is up.
    EXPECT_NEAR(rect->anchoredPosition.y, startY + MainMenu::kWarningRiseSpeed * 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    ASSERT_GT(menu->characterWarningDuration, 1.0f);
    // One second has passed since the press, so this stops 0.3 seconds after the warning's full
    // time, with the fade begun but not finished.
    Seconds(menu->characterWarningDuration - 1.0f + 0.3f);
    EXPECT_TRUE(menu->characterWarningFade);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_GT(group->alpha, 0.0f);

    // Pressed again while it fades: back at the start, opaque, and its full time again.
    Click(LevelButton(1));
    // The warning starts to rise at once, so the tolerance allows one frame's movement at 30
    // frames a second and a little for rounding.
    EXPECT_NEAR(rect->anchoredPosition.y, startY, MainMenu::kWarningRiseSpeed / 30.0f + 0.01f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(menu->characterWarningFade);
    // Stops 0.2 seconds before the second press's own time is up.
    Seconds(menu->characterWarningDuration - 0.2f);
    EXPECT_FALSE(menu->characterWarningFade) << "the first press's wait must not cut the second short";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // The first 0.2 seconds use up the remaining time and another 0.2 are to spare. One divided by
    // the fade speed is how long the alpha takes to go from 1 to 0.
    Seconds(0.4f + 1.0f / MainMenu::kWarningFadeSpeed);
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_FALSE(menu->characterWarningFade);

    // The refused presses must leave no load pending and no transition running, with the menu,
    // build index 4, still active.
    EXPECT_FALSE(menu->loading());
    EXPECT_FALSE(menu->transitionController->GetBool("Transition"));
    EXPECT_EQ(ActiveBuildIndex(), 4);
}

TEST_F(TowerMenu, ALevelNotInTheBuildIsColouredAndCannotBePressedOpenOrNot) {
    // Levels 2 and 3 are open; the build ends with level 1 (build index 9), whatever follows it in
    // the shipped list.
    PlayerPrefs::SetInt("Level1", 1);
    // The key of a level opens the one after it: Level1 opens level 2 and Level2 opens level 3.
    PlayerPrefs::SetInt("Level2", 1);
    const BuildEntry* first = SceneManager::FindBuildEntry("IndraTower1");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->index, 9);
    // Copies the first ten entries, indices 0 to 9. It has to be a copy, because the list it is
    // taken from is replaced just below.
    std::vector<BuildEntry> upToLevel1(SceneManager::BuildList().begin(),
                                       SceneManager::BuildList().begin() + 10);
    SceneManager::SetBuildList(upToLevel1);
    LoadMenu();
    Begin();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        GameObject* b = LevelButton(n);
        const bool missing = n > 1;
        const bool open = n <= 3;
        // Missing and closed are told apart. Levels 2 and 3 are coloured but show no lock, levels
        // 4 and 5 are coloured and locked, and neither pair can be pressed.
        EXPECT_EQ(menu->missingScenes[static_cast<size_t>(n - 1)], missing);
        EXPECT_EQ(b->GetComponent<Image>()->color == menu->nonExistingSceneButtonColor, missing);
        EXPECT_EQ(b->GetComponent<Button>()->interactable, !missing);
        EXPECT_EQ(b->transform()->Find("Lock")->gameObject()->activeSelf(), !open);
    }
    Click(LevelButton(2));
    // Longer than the 1.2 seconds in which a permitted level loads elsewhere in these tests, so a
    // load that had started would show by now.
    Seconds(1.5f);
    EXPECT_FALSE(menu->loading());
    EXPECT_EQ(ActiveBuildIndex(), 4);

    // With a longer build the same buttons take their own indices: level 2 opens, level 3 is open
    // and present, level 4 present but closed.
    std::vector<BuildEntry> longer = upToLevel1;
    // The list has ten entries, so the two new ones get the indices 10 and 11. Both reuse level
    // 1's scene path, as only their names and indices matter here.
    for (int i = 2; i <= 3; ++i)
        longer.push_back(BuildEntry{static_cast<int>(longer.size()), "IndraTower" + std::to_string(i),
                                    "scenes/indra_tower_1"});
    SceneManager::SetBuildList(longer);
    LoadMenu();
    // Levels 1 to 3 are now found in the list, while 4 and 5 are still missing from it.
    EXPECT_EQ(menu->missingScenes, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_TRUE(LevelButton(3)->GetComponent<Button>()->interactable);
    EXPECT_FALSE(LevelButton(4)->GetComponent<Button>()->interactable);
}

TEST_F(TowerMenu, ADragOnTheModelTurnsItAboutItsOwnUpAxis) {
    LoadMenu();
    Begin();
    Transform* model = menu->currentCharacter->transform();
    auto* area = Object("Model area")->GetComponent<RectTransform>();
    // The drag starts at the pivot of the area over the model, because where the pointer goes down
    // decides whether the drag may turn it.
    const Vector2 at = area->GetScreenPivot();
    const Quaternion before = model->rotation();
    EventSystem& ev = EventSystem::Current();
    ev.PointerDown(1, at);
    Frames(1);
    EXPECT_TRUE(menu->canRotate);
    // The pointer positions are absolute, both measured from the starting point. The second move
    // therefore goes from (30, -10) to (30, 14), a step of (0, 24), and a frame between them lets
    // the menu take each step separately.
    ev.PointerMove(1, at + Vector2{30, -10});
    Frames(1);
    ev.PointerMove(1, at + Vector2{30, 14});
    Frames(1);
    // -(dx + dy) * sensitivity: -(30 - 10) then -(0 + 24), both about the model's own up axis.
    const float turn = -(20.0f + 24.0f) * menu->rotateSensitivity;
    // Multiplying on the right turns the model about its own axis; on the left it would turn about
    // the world's, which differs as soon as the model is tilted.
    const Quaternion expected = before * Quaternion::Euler(0, turn, 0);
    EXPECT_LT(Quaternion::Angle(model->rotation(), expected), 0.05f);
    // The rotation field holds the latest step alone, 24, and not the 44 of the whole drag.
    EXPECT_FLOAT_EQ(menu->rotation.y, -24.0f * menu->rotateSensitivity);
    ev.PointerUp(1, at + Vector2{30, 14});
    Frames(1);
    EXPECT_FALSE(menu->canRotate);

    // A drag that starts off the model (on the side panel) turns nothing.
    const Quaternion still = model->rotation();
    const Vector2 panel = Object("Side panel")->GetComponent<RectTransform>()->GetScreenPivot();
    ev.PointerDown(1, panel);
    Frames(1);
    ev.PointerMove(1, panel + Vector2{-200, 0});
    Frames(1);
    ev.PointerUp(1, panel + Vector2{-200, 0});
    Frames(1);
    EXPECT_LT(Quaternion::Angle(model->rotation(), still), 0.01f);
}

TEST_F(TowerMenu, TheInformationPanelOpensAndClosesFromItsButton) {
    // Starts with the third archer, so the texts below have to follow the choice and cannot simply
    // be those of the first.
    PlayerPrefs::SetInt("selectedCharacter", 2);
    LoadMenu();
    Begin();
    Click(Object("Info button"));
    EXPECT_EQ(menu->mainMenuController->GetInteger("Main menu"), 2);
    EXPECT_EQ(TextOf("Info button text"), "Levels");
    EXPECT_EQ(TextOf("Name text"), menu->data->characters[2].characterName);
    EXPECT_EQ(TextOf("/Canvas/Character selection/Side panel/Info panel/Info"),
              menu->data->characters[2].description);
    Click(Object("Info button"));
    EXPECT_EQ(menu->mainMenuController->GetInteger("Main menu"), 1);
    EXPECT_EQ(TextOf("Info button text"), "Info");
}

TEST_F(TowerMenu, AnArcherWithoutAModelIsLoggedAndShowsNothing) {
    PlayerPrefs::SetInt("selectedCharacter", 1);
    // LoadMenu is not used because it runs a frame, and the model has to be taken away after the
    // load but before the menu first tries to show it.
    SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("IndraTower"));
    menu = rt.FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->data->characters[1].character = nullptr;
    (void)Debug::TakeLines();
    Frames(1);
    EXPECT_EQ(menu->currentCharacter.get(), nullptr);
    bool logged = false;
    // The log was emptied after the change, so a match here was written during the single frame
    // just run.
    for (const auto& line : Debug::TakeLines())
        logged |= line.text.find("Character 1 doesn't have a prefab!") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TowerMenu, TheTutorialButtonOpensTheTutorialSceneBehindTheTransition) {
    LoadMenu();
    Click(Object("Tutorial button"));
    EXPECT_TRUE(menu->transitionController->GetBool("Transition"));
    // Half a second in, the transition still covers the menu and the scene must not have changed.
    // The load has to follow within the 0.7 seconds after that.
    Seconds(0.5f);
    EXPECT_EQ(ActiveBuildIndex(), 4);
    Seconds(0.7f);
    EXPECT_EQ(ActiveBuildIndex(), SceneManager::FindBuildEntry("tutorial")->index);
    // The line above compares with the index looked up by name; this one pins the tutorial's place
    // in the build list as well.
    EXPECT_EQ(ActiveBuildIndex(), 8);
}

}  // namespace
