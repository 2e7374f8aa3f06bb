/*
 * Drives the rating prompt, the store link, the volume sliders and the quality toggles, then
 * compares what they save with what they apply. Controls with widgets are built on an inactive
 * object and woken once wired, so they read their saved key with the widgets in place. Persistence
 * is checked by making a second control, or by repeating the game-overs, after the value was
 * stored. SetUp resets the platform's static settings and the record of opened links, and
 * registers the same resets for the end of the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/GameTypes.h"
#include "game/progression/SavedKeys.h"
#include "game/ui/MusicVolume.h"
#include "game/ui/QualityController.h"
#include "game/ui/Rate.h"
#include "game/ui/RatePopup.h"
#include "game/ui/SoundVolume.h"
#include "game/ui/StorePage.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/ExternalLink.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

class Settings : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterGameTypes();
        // At 30 frames a second one step is 1/30 s, which the frame counts in the Rate button test
        // rely on.
        state.Set(Application::targetFrameRate, 30);
        state.Set(RatePopup::gameOverCount, 0);
        state.Set(AudioListener::volume, 1.0f);
        QualitySettings::Reset();
        state.AtExit([] { QualitySettings::Reset(); });
        ExternalLink::Reset();
        state.AtExit([] { ExternalLink::Reset(); });
        const char* assets = std::getenv("VELKOR_ASSETS");
        ASSERT_NE(assets, nullptr);
        // Captures the present root by value, so it has to come before the call that replaces it.
        state.AtExit([root = AssetDatabase::Root()] { AssetDatabase::SetRoot(root); });
        AssetDatabase::SetRoot(assets);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    // A prompt on a game-over screen that starts hidden, as in the scene.
    RatePopup* MakePrompt() {
        screen = GameObject::Create("Score");
        // Hidden before the popup is added, so making the prompt does not itself count as a game
        // over.
        screen->SetActive(false);
        panel = GameObject::Create("RatePanel");
        panel->SetActive(false);
        auto* popup = screen->AddComponent<RatePopup>();
        popup->ratePanel = panel;
        return popup;
    }
    // Shows the game-over screen `n` times; true when the prompt came up at the last of them.
    bool GameOvers(int n) {
        for (int i = 0; i < n; ++i) {
            // Switched off first so that switching on is a fresh showing even if the screen was
            // already up.
            screen->SetActive(false);
            screen->SetActive(true);
            // A prompt that comes up before the last showing gives false, so GameOvers(11) is true
            // only if the first ten stayed quiet.
            if (i + 1 < n && panel->activeSelf()) return false;
        }
        return panel->activeSelf();
    }
    Slider* MakeSlider(float value) {
        auto* s = GameObject::Create("Slider")->AddComponent<Slider>();
        // Sets the starting value without calling handlers, so nothing is stored or applied by
        // making the slider.
        s->SetValueWithoutNotify(value);
        return s;
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
    GameObject* screen = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(Settings, TheEleventhGameOverAsksForARatingAndLaterAsksAgainElevenOn) {
    RatePopup* popup = MakePrompt();
    EXPECT_FALSE(GameOvers(10));
    EXPECT_TRUE(GameOvers(1));
    // Showing the prompt starts the count again, which is why "later" leads to ten more quiet
    // game-overs and a prompt at the eleventh.
    EXPECT_EQ(RatePopup::gameOverCount, 0);
    popup->Later();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(SavedKeys::Rated.GetString(), "false");
    EXPECT_FALSE(GameOvers(10));
    EXPECT_TRUE(GameOvers(1));
    EXPECT_TRUE(ExternalLink::opened().empty());
}

TEST_F(Settings, RateOpensTheStorePageAndSilencesThePromptForGood) {
    RatePopup* popup = MakePrompt();
    ASSERT_TRUE(GameOvers(11));
    popup->Rate();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(SavedKeys::Rated.GetString(), "true");
    ASSERT_EQ(ExternalLink::opened().size(), 1u);
    EXPECT_EQ(ExternalLink::opened()[0], StorePage::Link());
    // A search backwards from position 0 can match only there, so this tests that the link starts
    // with the prefix.
    EXPECT_EQ(StorePage::Link().rfind("market://details?id=", 0), 0u);
    // 33 showings are three full rounds of eleven, none of which may bring the prompt back.
    EXPECT_FALSE(GameOvers(33));
    // The next start of the application counts from 0 again; "Rated" is in the store.
    RatePopup::gameOverCount = 0;
    EXPECT_FALSE(GameOvers(11));
}

TEST_F(Settings, TheRateButtonOpensThePageAQuarterSecondOnEvenWhenPaused) {
    auto* rate = GameObject::Create("Rate")->AddComponent<Rate>();
    // With the time scale at 0 scaled time stands still, so the button's wait must run on unscaled
    // time.
    state.Set(Time::timeScale, 0.0f);
    rate->OpenRatePage();
    Frames(6);  // 0.2 s
    EXPECT_TRUE(ExternalLink::opened().empty());
    // Nine frames make 0.3 s, past the quarter second that six frames, 0.2 s, had not reached.
    Frames(3);
    ASSERT_EQ(ExternalLink::opened().size(), 1u);
    EXPECT_EQ(SavedKeys::Rated.GetString(), "false") << "the button leaves the prompt's key alone";
}

TEST_F(Settings, AStorePageNeedsAPlainPackageId) {
    std::string error;
    EXPECT_EQ(StorePage::LinkFrom(R"({"packageId": "a.b_c", "link": "x://d?id="})", "s.json", &error),
              "x://d?id=a.b_c");
    // In turn: a space in the id, a semicolon, an empty id, no link, and no packageId. Each must
    // give an empty link and an error that names the source.
    for (const char* bad :
         {R"({"packageId": "a b", "link": "x://"})", R"({"packageId": "a;rm", "link": "x://"})",
          R"({"packageId": "", "link": "x://"})", R"({"packageId": "a"})", R"({"id": "a"})"}) {
        // Cleared so that a message from the previous input cannot satisfy the check.
        error.clear();
        EXPECT_EQ(StorePage::LinkFrom(bad, "s.json", &error), "") << bad;
        EXPECT_NE(error.find("s.json:"), std::string::npos) << bad;
    }
}

TEST_F(Settings, TheMusicSliderAtAHalfStoresAHalfAndTheNextControlStartsThere) {
    MusicVolume* music = nullptr;
    // The test needs an empty store; a saved volume would decide where the music control starts.
    EXPECT_FALSE(SavedKeys::SoundVolume.HasKey());
    Slider* musicSlider = MakeSlider(1.0f);
    auto* source = GameObject::Create("Loop")->AddComponent<AudioSource>();
    {
        // Made with its widgets, as a scene makes it.
        GameObject* go = GameObject::Create("MusicControl");
        go->SetActive(false);
        music = go->AddComponent<MusicVolume>();
        music->slider = musicSlider;
        music->audioSource = source;
        go->SetActive(true);
    }
    // Unlike the silent setter in MakeSlider, this one notifies, and the handler both stores the
    // value and passes it to the source.
    musicSlider->set_value(0.5f);
    EXPECT_FLOAT_EQ(SavedKeys::SoundVolume.GetFloat(), 0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);

    // Made at 1.0 so that the 0.5 read below can only come from the store. Both controls share the
    // SoundVolume key, so the sound control takes up the music slider's value.
    Slider* soundSlider = MakeSlider(1.0f);
    GameObject* go = GameObject::Create("SoundControl");
    go->SetActive(false);
    go->AddComponent<SoundVolume>()->slider = soundSlider;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(soundSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
    EXPECT_FLOAT_EQ(SavedKeys::SoundVolume.GetFloat(), 0.5f);
    soundSlider->set_value(0.2f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.2f);
    EXPECT_FLOAT_EQ(SavedKeys::SoundVolume.GetFloat(), 0.2f);
}

TEST_F(Settings, AFirstStartStoresFullVolume) {
    // Made active and without a slider, so the control must store and apply the default with no
    // widget to show it.
    GameObject::Create("SoundControl")->AddComponent<SoundVolume>();
    EXPECT_FLOAT_EQ(SavedKeys::SoundVolume.GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

struct Presets {
    std::vector<Toggle*> toggles;
};

Presets MakeToggles() {
    Presets p;
    for (int i = 0; i < 3; ++i) {
        auto* t = GameObject::Create("Toggle")->AddComponent<Toggle>();
        // Starts off without calling handlers, so a toggle found on later was switched on by the
        // controller or by the test.
        t->SetIsOnWithoutNotify(false);
        p.toggles.push_back(t);
    }
    return p;
}

QualityController* MakeQuality(const Presets& p) {
    GameObject* go = GameObject::Create("Quality");
    go->SetActive(false);
    auto* q = go->AddComponent<QualityController>();
    // The order is the meaning: the toggle at index i stands for quality level i. The list is
    // filled before the object wakes.
    for (Toggle* t : p.toggles) q->toggles.emplace_back(t);
    go->SetActive(true);
    return q;
}

TEST_F(Settings, AQualityChoiceIsStoredAndAppliedAtTheNextStart) {
    // No level is saved yet, so the controller must take this one, store it and switch on toggle
    // 1.
    QualitySettings::SetQualityLevel(1);
    Presets first = MakeToggles();
    MakeQuality(first);
    EXPECT_EQ(SavedKeys::QualityLevel.GetInt(), 1) << "a first start keeps the platform's level";
    EXPECT_TRUE(first.toggles[1]->isOn());
    first.toggles[0]->set_isOn(true);
    EXPECT_EQ(SavedKeys::QualityLevel.GetInt(), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    first.toggles[0]->set_isOn(false);  // a handler called with false does nothing
    EXPECT_EQ(SavedKeys::QualityLevel.GetInt(), 0);

    // A later start: the platform starts at its default, the saved level wins.
    QualitySettings::Reset();
    Presets second = MakeToggles();
    MakeQuality(second);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(second.toggles[0]->isOn());
    EXPECT_FALSE(second.toggles[2]->isOn());
}

TEST_F(Settings, AStoredLevelOutOfRangeLeavesEverythingAsItWas) {
    // Three toggles cover levels 0 to 2, so 7 has none. It is ignored and not brought down to 2:
    // the level stays 1 and not even toggle 1 is switched on.
    SavedKeys::QualityLevel.SetInt(7);
    QualitySettings::SetQualityLevel(1);
    Presets p = MakeToggles();
    MakeQuality(p);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    for (Toggle* t : p.toggles) EXPECT_FALSE(t->isOn());
}

}  // namespace
