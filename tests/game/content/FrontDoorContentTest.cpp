/*
 * Opens the scenes that come before a run and checks that they are wired for use. Each test goes
 * through Open, which loads a scene by its build index and steps one frame, and then looks at the
 * objects that are alive. The lobby test also opens every map scene, to compare what is really in
 * it with whether its card can be pressed. Scene list, preferences and the scene to load next are
 * process-wide, so SetUp sets them and TearDown puts them back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/GameTypes.h"
#include "game/ads/GoogleMobileAdsController.h"
#include "game/loading/FadeManager.h"
#include "game/loading/LoadingSceneManager.h"
#include "game/menu/MapInfo.h"
#include "game/menu/MapsCanvas.h"
#include "game/player/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace velkor;

namespace {

// The scenes a player meets before the first run: the launch and loading screen, the lobby with the
// map panel, the welcome.
class FrontDoorContent : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        PlayerPrefs::Install(nullptr);
        // Clears what earlier tests stored, so that FirstRun below is the only preference set
        // here.
        PlayerPrefs::ResetMemoryStore();
        PlayerPrefs::SetString("FirstRun", "true");
        VelkorProject::RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        ASSERT_TRUE(SceneManager::LoadBuildList(&error)) << error;
        // A static that outlives the test, so it is set before each test and again in TearDown.
        LoadingSceneManager::sceneToLoad = 1;
    }
    void TearDown() override {
        SceneManager::Reset();
        PlayerPrefs::ResetMemoryStore();
        LoadingSceneManager::sceneToLoad = 1;
        Application::targetFrameRate = -1;
        AssetDatabase::SetRoot("assets");
    }

    Scene* Open(int index) {
        // The entry is dereferenced unchecked: `index` must be in the build list that SetUp
        // loaded.
        Scene* s = SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry(index));
        // One frame lets the new scene's components start before a test looks at them.
        rt.StepHeadless();
        return s;
    }

    // A scene still made of its placeholder: nothing in it but bare objects, its music and its sound
    // player.
    bool IsBuilt(int index) {
        Open(index);
        int components = 0;
        // Objects of a persistent scene are passed over, since they stay from one scene to the
        // next and would make an empty map look built. In the rest, an object with a Transform and
        // an AudioSource adds 0, and one with a Transform and a Button adds 1, which is enough.
        for (GameObject* go : rt.AllObjects(true))
            if (go->scene() && !go->scene()->isPersistent)
                for (Component* c : go->GetComponents<Component>())
                    components += dynamic_cast<Transform*>(c) || dynamic_cast<AudioSource*>(c) ||
                                          dynamic_cast<VelkorProject::SoundManager*>(c)
                                      ? 0
                                      : 1;
        return components > 0;
    }

    Runtime rt;
};

TEST_F(FrontDoorContent, TheLaunchSceneBringsTheSurvivorsAndAWiredLoadingScreen) {
    Scene* launch = Open(0);
    EXPECT_EQ(launch->name, LoadingSceneManager::kSceneName);
    ASSERT_NE(MapsCanvas::instance, nullptr);
    EXPECT_NE(GoogleMobileAdsController::instance, nullptr);
    // The canvas must exist this early, but with its panel off; the lobby is where the panel is
    // expected to be on.
    EXPECT_FALSE(MapsCanvas::instance->masterPanel->activeSelf())
        << "the map panel shows over the loading screen";
    auto* loader = FindObjectOfType<LoadingSceneManager>();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->slider);
    ASSERT_TRUE(loader->tipText);
    EXPECT_GE(loader->tips.size(), 12u);
    EXPECT_FALSE(loader->tipText->text().empty());
    ASSERT_NE(FadeManager::instance, nullptr);
    ASSERT_TRUE(FadeManager::instance->animator);
    EXPECT_TRUE(FadeManager::instance->animator->HasState(FadeManager::kFadeOn));
    EXPECT_TRUE(FadeManager::instance->animator->HasState(FadeManager::kFadeOff));
}

TEST_F(FrontDoorContent, OnlyTheMapsThatAreBuiltCanBeChosenInTheLobby) {
    const std::map<std::string, int> cards{{"IntoTheDarkCard", MapsCanvas::kIntoTheDark},
                                           {"MayaMahalCard", MapsCanvas::kMayaMahal},
                                           {"IndraTowerCard", MapsCanvas::kIndraTower}};
    std::map<std::string, bool> built;
    // IsBuilt opens scenes itself, so this is finished before the lobby is opened and pointers to
    // its cards are collected.
    for (const auto& [card, index] : cards) built[card] = IsBuilt(index);
    // Without one map known to be built, a lobby with every card switched off would pass the
    // comparison below.
    EXPECT_TRUE(built["IntoTheDarkCard"]);

    Open(1);
    ASSERT_NE(MapsCanvas::instance, nullptr);
    EXPECT_TRUE(MapsCanvas::instance->masterPanel->activeSelf()) << "the lobby opens on the map cards";
    std::vector<MapInfo*> infos = FindObjectsOfType<MapInfo>();
    ASSERT_EQ(infos.size(), cards.size());
    for (MapInfo* info : infos) {
        const std::string card = info->gameObject()->name();
        ASSERT_TRUE(cards.count(card)) << card;
        auto* button = info->gameObject()->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << card;
        // Holds in both directions: a built map with a dead card fails just as an unbuilt map with
        // a live one does.
        EXPECT_EQ(button->interactable, built[card])
            << card << ": a card must be chosen exactly when its map is built";
        // Exactly one listener, so that a press is neither lost nor handled twice.
        EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1u) << card;
        // A picture, the map's name and a line about it.
        Transform* t = info->transform();
        ASSERT_NE(t->Find("Picture"), nullptr) << card;
        EXPECT_GE(t->Find("Picture")->childCount(), 5) << card << ": the picture is drawn from a few shapes";
        for (const char* part : {"Name", "Line"}) {
            Transform* label = t->Find(part);
            ASSERT_NE(label, nullptr) << card << " " << part;
            ASSERT_NE(label->GetComponent<Text>(), nullptr);
            EXPECT_FALSE(label->GetComponent<Text>()->text().empty()) << card << " " << part;
        }
    }
}

TEST_F(FrontDoorContent, EveryButtonIsBoundAndNoTextIsBelow28Pixels) {
    for (int index : {0, 1, 5}) {
        Open(index);
        // Inactive buttons are asked for too, so panels that open later are covered.
        for (Button* b : FindObjectsOfType<Button>(true))
            EXPECT_GE(b->onClick.GetPersistentEventCount(), 1u)
                << "scene " << index << ": " << b->gameObject()->name();
        for (Text* text : FindObjectsOfType<Text>(true))
            EXPECT_GE(text->fontSize, 28) << "scene " << index << ": " << text->gameObject()->name();
    }
}

}  // namespace
