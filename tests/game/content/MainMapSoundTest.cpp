/*
 * Checks by clip name that menu buttons and item sounds of the IntoTheDark scene reach the audio
 * system. Each test starts with an emptied playback record, triggers a sound directly, and then
 * reads the record through Heard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/player/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;

namespace {

// The main map's buttons and items are heard: its SoundManager carries every clip, each menu button
// clicks, and the heal, shield and Brahmastra sounds play through it.
class MainMapSound : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load("IntoTheDark"));
        (void)AudioSystem::Current().TakePlaybacks();
    }
    // Reading also empties the record, so a second call returns only what was played since the
    // first. Keep the result when several clips are to be looked up.
    std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const Playback& p : AudioSystem::Current().TakePlaybacks()) clips.push_back(p.clip);
        return clips;
    }
    static bool Has(const std::vector<std::string>& clips, const std::string& clip) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
};

TEST_F(MainMapSound, EveryMenuButtonClicks) {
    for (const char* path :
         {"/Canvas/Home/PlayButton", "/Canvas/Home/ShopButton", "/Canvas/Home/TutorialButton",
          "/Canvas/Pause/ResumeButton", "/Canvas/Score/RetryButton", "/Canvas/Shop/HomeButton"}) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* button = go->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        // Runs the button's click handlers directly, without any pointer input.
        button->onClick.Invoke();
        EXPECT_TRUE(Has(Heard(), "ui_click")) << path;
        // Lets the effects of the click run for a frame, then throws away their sounds. Otherwise
        // a late click sound could make the next button pass.
        rt.StepHeadless();
        (void)Heard();
    }
}

TEST_F(MainMapSound, ItemsPlayTheirOwnSounds) {
    auto* sounds = VelkorProject::SoundManager::instance;
    ASSERT_NE(sounds, nullptr);
    sounds->PlayHealSound();
    sounds->PlayShieldSound();
    sounds->PlayBrahmastraSound();
    // Stored once, because a fresh call for each clip would find the record already empty.
    const std::vector<std::string> heard = Heard();
    for (const char* clip : {"heal", "shield", "brahmastra"}) EXPECT_TRUE(Has(heard, clip)) << clip;
}

}  // namespace
