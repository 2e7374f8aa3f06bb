/*
 * Builds a playable hero with his bars, shield and run controller, and gives tests direct pointers
 * to the parts. SetUp creates the objects, wires them to the player and runs one frame, so a test
 * body starts with a hero already in play. The bar helpers let a test clear the highlights, cause
 * a change and see which bar lights up. A derived fixture must call Hero::SetUp before it touches
 * any of the pointers.
 */
#pragma once
// The hero as a battle scene holds him, for the hero's tests.

#include <initializer_list>

#include "game/common/HUD.h"
#include "game/player/Player.h"
#include "game/player/SliderSmoothFill.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/RigidBodies.h"

namespace VelkorProject::playertest {

// The hero as a battle scene holds him: model child with the animator, rigid body, the floating
// bars, the play screen's eased bars, and the run controller.
class Hero : public GameFixture {
   protected:
    void SetUp() override {
        GameFixture::SetUp();
        manager = velkor::GameObject::Create("GameManager")->AddComponent<GameManager>();

        velkor::GameObject* go = velkor::GameObject::Create("Hero");
        go->set_tag("Player");
        velkor::GameObject* model = velkor::GameObject::Create("Model");
        model->transform()->SetParent(go->transform(), false);
        animator = model->AddComponent<velkor::Animator>();
        animator->controller = HeroController();
        body = velkor::testing::AddBody(go, velkor::testing::Floating());

        hud = velkor::GameObject::Create("Bars")->AddComponent<HUD>();
        hud->healthSlider = velkor::GameObject::Create("HealthBar")->AddComponent<velkor::Slider>();
        hud->manaSlider = velkor::GameObject::Create("ManaBar")->AddComponent<velkor::Slider>();
        healthFill = EasedBar("HealthFill");
        manaFill = EasedBar("ManaFill");
        shield = velkor::GameObject::Create("Shield");
        shield->SetActive(false);

        // Added once the tag, model, animator and body are in place; the bars and shield are then
        // assigned before the first frame runs.
        player = go->AddComponent<Player>();
        player->hUD = hud;
        player->healthFill = healthFill;
        player->manaFill = manaFill;
        player->shield = shield;
        Frames(1);
    }
    void TearDown() override {
        // This flag is set through the class, not through an object of the fixture, so a test that
        // turns it on would otherwise pass it to the next one.
        AchievementData::set_GarudaKill(false);
        GameFixture::TearDown();
    }

    SliderSmoothFill* EasedBar(const char* name) {
        velkor::GameObject* go = velkor::GameObject::Create(name);
        auto* slider = go->AddComponent<velkor::Slider>();
        // The maximum goes up before the value, so that 100 is within the slider's range when it
        // is set.
        slider->maxValue = 100.0f;
        slider->set_value(100.0f);
        auto* anim = go->AddComponent<velkor::Animation>();
        // A clip that started by itself would make Highlighted true before the test had changed
        // anything.
        anim->playAutomatically = false;
        anim->clips = HighlightLibrary();
        return go->AddComponent<SliderSmoothFill>();
    }
    static bool Highlighted(SliderSmoothFill* fill) { return fill->anim->isPlaying(); }
    static void StopHighlights(std::initializer_list<SliderSmoothFill*> fills) {
        // Afterwards a playing highlight can only come from what the test does next.
        for (auto* f : fills) f->anim->Stop();
    }
    // GameOver adds the run's play time to the saved total once per call: 5 s per call here.
    void RunFor5Seconds() { manager->startTime = static_cast<float>(velkor::Time::time) - 5.0f; }

    GameManager* manager = nullptr;
    Player* player = nullptr;
    velkor::Animator* animator = nullptr;
    velkor::Rigidbody* body = nullptr;
    HUD* hud = nullptr;
    SliderSmoothFill* healthFill = nullptr;
    SliderSmoothFill* manaFill = nullptr;
    velkor::GameObject* shield = nullptr;
};

}  // namespace VelkorProject::playertest
