#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/controls/AttackJoystick.h"
#include "game/enemies/Enemy.h"
#include "game/player/Arrow.h"
#include "game/player/Player.h"
#include "game/player/PlayerDive.h"
#include "game/player/PlayerMovement.h"
#include "game/player/SoundManager.h"
#include "game/run/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Toggle.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using VelkorProject::SoundManager;

namespace {

// Loads the shipped scenes and listens to them: what the headless mixer records is what a player
// would hear.
class SoundWiring : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        // The tower menu switches the listener off at a first start; each scene is heard afresh.
        state.Set(AudioListener::volume, 1.0f);
    }
    static std::vector<Playback> Take() { return AudioSystem::Current().TakePlaybacks(); }
    static std::vector<std::string> Clips(const std::vector<Playback>& playbacks) {
        std::vector<std::string> clips;
        clips.reserve(playbacks.size());
        for (const Playback& p : playbacks) clips.push_back(p.clip);
        return clips;
    }
    static bool Has(const std::vector<std::string>& clips, const std::string& clip) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
};

// Every clip the scene's sound player offers, by its field name.
std::vector<std::pair<const char*, AudioClip*>> ClipsOf(const SoundManager& s) {
    return {
        {"buttonClickAudioClip", s.buttonClickAudioClip}, {"healAudioClip", s.healAudioClip},
        {"shieldAudioClip", s.shieldAudioClip},           {"brahmastraAudioClip", s.brahmastraAudioClip},
        {"bowDrawAudioClip", s.bowDrawAudioClip},         {"arrowImpactAudioClip", s.arrowImpactAudioClip},
        {"enemyHitAudioClip", s.enemyHitAudioClip},       {"enemyDeathAudioClip", s.enemyDeathAudioClip},
        {"heroHurtAudioClip", s.heroHurtAudioClip},       {"gameOverAudioClip", s.gameOverAudioClip},
        {"reviveAudioClip", s.reviveAudioClip},           {"diveAudioClip", s.diveAudioClip},
        {"speedBoostAudioClip", s.speedBoostAudioClip}};
}

// The scenes with a battle or screens, and the music each plays from its start (the chest has none:
// it opens over a map whose music goes on).
struct SceneSound {
    const char* scene;
    const char* music;  // clip name, or nullptr
};

class EveryScene : public SoundWiring, public ::testing::WithParamInterface<SceneSound> {};

TEST_P(EveryScene, HasOneSoundPlayerWithEveryClipAndPlaysItsMusic) {
    Load(GetParam().scene, false);
    rt.StepHeadless();
    rt.StepHeadless();
    const std::vector<Playback> heard = Take();

    const std::vector<SoundManager*> players = FindObjectsOfType<SoundManager>(true);
    ASSERT_EQ(players.size(), 1u);
    SoundManager* sounds = players.front();
    EXPECT_EQ(SoundManager::instance, sounds);
    EXPECT_TRUE(sounds->audioSource);
    EXPECT_EQ(sounds->audioSource.get(), sounds->GetComponent<AudioSource>());
    std::vector<std::string> distinct;
    for (const auto& [field, clip] : ClipsOf(*sounds)) {
        ASSERT_NE(clip, nullptr) << field;
        EXPECT_GT(clip->length(), 0.0f) << field;
        EXPECT_FALSE(Has(distinct, clip->name())) << field << " repeats " << clip->name();
        distinct.push_back(clip->name());
    }

    if (GetParam().music) {
        auto music = std::find_if(heard.begin(), heard.end(), [](const Playback& p) { return p.loop; });
        ASSERT_NE(music, heard.end()) << "no music";
        EXPECT_EQ(music->clip, GetParam().music);
        EXPECT_EQ(music->source, "/Music");
        EXPECT_GT(music->volume, 0.0f);
    } else {
        for (const Playback& p : heard) EXPECT_FALSE(p.loop) << p.clip;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, EveryScene,
    ::testing::Values(SceneSound{"Loading Scene", "loading_loop"}, SceneSound{"Home", "menu_loop"},
                      SceneSound{"FirstRun", "menu_loop"}, SceneSound{"IntoTheDark", "arena_loop"},
                      SceneSound{"MayaMahal", "palace_loop"}, SceneSound{"IndraTower", "tower_loop"},
                      SceneSound{"tutorial", "tower_loop"}, SceneSound{"Chest", nullptr}),
    [](const ::testing::TestParamInfo<SceneSound>& i) {
        std::string n = i.param.scene;
        std::erase(n, ' ');
        return n;
    });

// Every button and toggle of a scene's screens clicks when a player presses it (the map panel, the
// settings, the shop and the achievements included), except the play controls, which sound their own
// action instead (the dive, the boost, the three items: see PlayControlsSoundTheirAction and the
// items scenario).
class EveryWidget : public SoundWiring, public ::testing::WithParamInterface<const char*> {};

bool IsPlayControl(const GameObject& go) {
    auto calls = [](const auto& event) {
        for (const PersistentCall& c : event.persistentCalls)
            if (c.method == "Dive" || c.method == "SetSpeedBoost" || c.method == "Use") return true;
        return false;
    };
    if (const auto* b = go.GetComponent<Button>(); b && calls(b->onClick)) return true;
    if (const auto* t = go.GetComponent<Toggle>(); t && calls(t->onValueChanged)) return true;
    return false;
}

TEST_P(EveryWidget, ClicksWhenPressed) {
    Load(GetParam(), false);
    rt.StepHeadless();
    std::vector<std::string> paths;
    for (Selectable* widget : FindObjectsOfType<Selectable>(true)) {
        if (!dynamic_cast<Button*>(widget) && !dynamic_cast<Toggle*>(widget)) continue;
        // Medals are pictures that light up, not buttons.
        if (widget->name().rfind("Medal", 0) == 0 || IsPlayControl(*widget->gameObject())) continue;
        paths.push_back(widget->gameObject()->HierarchyPath());
    }
    ASSERT_FALSE(paths.empty());
    (void)Take();
    for (const std::string& path : paths) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        // Shown, as a player would find it, then pressed as the event system presses it; a widget
        // its screen greys out once shown (a reward not yet earned, a panel still closed) does
        // nothing when pressed.
        for (Transform* t = go->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
        const auto* widget = go->GetComponent<Selectable>();
        ASSERT_NE(widget, nullptr) << path;
        if (!widget->IsInteractable()) continue;
        PointerEventData click;
        for (const auto& c : go->components()) {
            auto* handler = dynamic_cast<IPointerClickHandler*>(c.get());
            if (handler && c->isActiveAndEnabled()) handler->OnPointerClick(click);
        }
        const std::vector<std::string> heard = Clips(Take());
        EXPECT_TRUE(Has(heard, "ui_click")) << path << ::testing::PrintToString(heard);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryWidget,
                         ::testing::Values("Loading Scene", "Home", "FirstRun", "IntoTheDark", "IndraTower"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             std::erase(n, ' ');
                             return n;
                         });

// The chest opens over a map with its own sound player; when it closes the map's serves again.
TEST_F(SoundWiring, TheMapsSoundPlayerServesAgainAfterTheChestScene) {
    Load("IntoTheDark", false);
    rt.StepHeadless();
    SoundManager* map = SoundManager::instance;
    ASSERT_NE(map, nullptr);
    Load("Chest", false, LoadSceneMode::Additive);
    rt.StepHeadless();
    ASSERT_NE(SoundManager::instance, nullptr);
    EXPECT_NE(SoundManager::instance, map);
    (void)SceneManager::UnloadSceneAsync("Chest");
    for (int i = 0; i < 5 && SceneManager::GetSceneByName("Chest"); ++i) rt.StepHeadless();
    ASSERT_EQ(SceneManager::GetSceneByName("Chest"), nullptr);
    EXPECT_EQ(SoundManager::instance, map);
    EXPECT_EQ(VelkorProject::ISoundManager::instance, map);
    (void)Take();
    map->PlayButtonClickSound();
    const std::vector<Playback> heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].clip, "ui_click");
    EXPECT_EQ(heard[0].source, "/SoundManager");
}

// The fight on the main map, heard where it happens: each event through the scene's sound player.
class MainMapFight : public SoundWiring {
   protected:
    void SetUp() override {
        SoundWiring::SetUp();
        Load("IntoTheDark", false);
        rt.StepHeadless();
        VelkorProject::GameManager::instance->StartGame();
        for (int i = 0; i < 3; ++i) rt.StepHeadless();
        hero = VelkorProject::Player::instance;
        ASSERT_NE(hero, nullptr);
        (void)Take();
    }
    // The clips played through the sound player's source since the last call.
    std::vector<std::string> FromSoundPlayer() {
        std::vector<std::string> clips;
        for (const Playback& p : Take())
            if (p.source == "/SoundManager") clips.push_back(p.clip);
        return clips;
    }
    VelkorProject::Player* hero = nullptr;
};

TEST_F(MainMapFight, HeroHurtDeathAndReviveEachHaveTheirSound) {
    hero->TakeHit(10, Vector3{}, Vector3{}, "");
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"hero_hurt"});
    hero->ActivateShield();
    hero->TakeHit(10, Vector3{}, Vector3{}, "");
    EXPECT_TRUE(FromSoundPlayer().empty()) << "the shield took the blow";
    hero->DeactivateShield();
    hero->TakeHit(hero->health, Vector3{}, Vector3{}, "");
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"game_over"}) << "the sting, not a hurt";
    hero->TakeHit(10, Vector3{}, Vector3{}, "");
    EXPECT_TRUE(FromSoundPlayer().empty()) << "the dead are not hurt";
    hero->Revive();
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"revive"});
}

TEST_F(MainMapFight, EnemiesCryOutWhenHitAndWhenKilled) {
    std::vector<VelkorProject::Enemy*> enemies = FindObjectsOfType<VelkorProject::Enemy>();
    ASSERT_FALSE(enemies.empty());
    VelkorProject::Enemy* enemy = enemies.front();
    ASSERT_GT(enemy->health, 1);
    enemy->TakeHit(1, Vector3{}, Vector3{}, "");
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"enemy_hit"});
    enemy->TakeHit(enemy->health, Vector3{}, Vector3{}, "");
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"enemy_death"});
}

TEST_F(MainMapFight, PlayControlsSoundTheirAction) {
    auto* dive = hero->GetComponent<VelkorProject::PlayerDive>();
    ASSERT_NE(dive, nullptr);
    dive->Dive();
    dive->Dive();  // already diving: refused, silent
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"dive_whoosh"});

    auto* movement = hero->GetComponent<VelkorProject::PlayerMovement>();
    ASSERT_NE(movement, nullptr);
    movement->SetSpeedBoost(true);
    movement->SetSpeedBoost(true);  // still sprinting
    EXPECT_EQ(FromSoundPlayer(), std::vector<std::string>{"speed_boost"});
    movement->SetSpeedBoost(false);
    EXPECT_TRUE(FromSoundPlayer().empty());
}

TEST_F(MainMapFight, AnArrowOnStoneThudsAndOnAnEnemyTheEnemyCriesOut) {
    // The hero's arrow, loosed three units short of the north wall and flying at it.
    GameObject* arrow = SceneLoader::LoadPrefab("prefabs/arrow_hero");
    ASSERT_NE(arrow, nullptr);
    auto* atWall = Instantiate(arrow, Vector3{0.0f, 0.75f, 17.0f}, Quaternion::identity())
                       ->GetComponent<VelkorProject::Arrow>();
    atWall->SetParameters(30.0f, 10, 15.0f);
    std::vector<std::string> heard;
    for (int i = 0; i < 10; ++i) {
        rt.StepHeadless();
        for (const std::string& clip : FromSoundPlayer()) heard.push_back(clip);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"bow_release", "arrow_hit"}));

    // One loosed at an enemy from close by: the enemy's own cry, no thud.
    std::vector<VelkorProject::Enemy*> enemies = FindObjectsOfType<VelkorProject::Enemy>();
    ASSERT_FALSE(enemies.empty());
    const Vector3 target = enemies.front()->transform()->position() + Vector3{0.0f, 1.0f, 0.0f};
    auto* atEnemy = Instantiate(arrow, target - Vector3{0.0f, 0.0f, 3.0f}, Quaternion::identity())
                        ->GetComponent<VelkorProject::Arrow>();
    atEnemy->SetParameters(30.0f, 1, 15.0f);
    heard.clear();
    for (int i = 0; i < 10; ++i) {
        rt.StepHeadless();
        for (const std::string& clip : FromSoundPlayer()) heard.push_back(clip);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"bow_release", "enemy_hit"}));
}

TEST_F(MainMapFight, AShotIsDrawnThenLoosed) {
    // A tap on the normal stick fires at the nearest enemy: the draw at once, the release as the
    // arrow leaves.
    std::vector<std::string> all;
    VelkorProject::AttackJoystick::attackEvent.Invoke(0.0f, 0.0f);
    for (int i = 0; i < 90; ++i) {
        rt.StepHeadless();
        for (const Playback& p : Take()) all.push_back(p.clip);
    }
    ASSERT_TRUE(Has(all, "bow_draw"));
    ASSERT_TRUE(Has(all, "bow_release"));
    EXPECT_LT(std::find(all.begin(), all.end(), "bow_draw") - all.begin(),
              std::find(all.begin(), all.end(), "bow_release") - all.begin());
}

}  // namespace
