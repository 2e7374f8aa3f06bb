// The body's flash on a hit: Enemy and Player light every mesh under the model for the flash's time
// when they accept a hit, and give each mesh its own colours back afterwards; refused hits light
// nothing; a death leaves the death effect where the body stood.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/common/HitFlash.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/ui/MotionSettings.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/HeroScene.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

const Color kBody{0.6f, 0.2f, 0.1f, 1.0f};
const Color kGlass{0.1f, 0.3f, 0.9f, 0.4f};
const Color kEyes{0.0f, 0.0f, 0.0f, 1.0f};

class HitFlashTest : public ::testing::Test {
   protected:
    static constexpr int kFps = 50;  // 0.02 s a frame: the 0.12 s flash is six frames

    void SetUp() override {
        RegisterAnimTypes();
        RegisterGameTypes();
        Application::targetFrameRate = kFps;
    }

    // A character: the root with `T` and a HitFlash, a model child with a body, a translucent part,
    // and a switched-off part (the boss's angry eyes are off until it is angry).
    template <typename T>
    T* Character(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        body = Part(model, "Body", kBody);
        glass = Part(body->gameObject(), "Glass", kGlass);
        eyes = Part(model, "Eyes", kEyes);
        eyes->gameObject()->SetActive(false);
        T* owner = root->AddComponent<T>();
        flash = root->AddComponent<HitFlash>();
        return owner;
    }
    static MeshRenderer* Part(GameObject* parent, const char* name, Color colour) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<MeshRenderer>();
        r->material().color = colour;
        return r;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }
    [[nodiscard]] bool AllAtRest() const {
        return body->material().color == kBody && glass->material().color == kGlass &&
               eyes->material().color == kEyes && body->material().emissionColor == Color::black();
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
    MeshRenderer* body = nullptr;
    MeshRenderer* glass = nullptr;
    MeshRenderer* eyes = nullptr;
    HitFlash* flash = nullptr;
};

TEST_F(HitFlashTest, AHitLightsEveryPartThenGivesTheColoursBack) {
    Enemy* enemy = Character<Enemy>("Foe");
    Frames(1);
    enemy->TakeHit(10, {}, {}, "");
    ASSERT_TRUE(flash->isFlashing());
    // Every part moved towards the flash colour, the switched-off one too; alpha is kept.
    for (MeshRenderer* r : {body, glass, eyes})
        EXPECT_GT(r->material().color.r, 0.6f) << r->gameObject()->name();
    EXPECT_GT(body->material().color.b, kBody.b + 0.3f);
    EXPECT_FLOAT_EQ(glass->material().color.a, kGlass.a);
    EXPECT_GT(body->material().emissionColor.r, 0.2f);
    Frames(4);  // 0.08 s
    EXPECT_TRUE(flash->isFlashing());
    EXPECT_NE(body->material().color, kBody);
    Frames(3);  // 0.14 s
    EXPECT_FALSE(flash->isFlashing());
    EXPECT_TRUE(AllAtRest());
}

// A second blow during the flash starts its time again and never makes the lit colours the ones
// given back.
TEST_F(HitFlashTest, HitsInARowKeepTheOwnColours) {
    Enemy* enemy = Character<Enemy>("Foe");
    Frames(1);
    enemy->TakeHit(5, {}, {}, "");
    const Color lit = body->material().color;
    Frames(4);
    enemy->TakeHit(5, {}, {}, "");
    EXPECT_EQ(body->material().color, lit);  // not lit twice over
    Frames(4);                               // 0.16 s after the first blow, 0.08 s after the second
    EXPECT_TRUE(flash->isFlashing());
    Frames(3);
    EXPECT_TRUE(AllAtRest());
}

struct Refusal {
    const char* name;
    bool dead;
    bool damageable;
};

class RefusedHit : public HitFlashTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedHit, LightsNothing) {
    Enemy* enemy = Character<Enemy>("Foe");
    Frames(1);
    enemy->isDead = GetParam().dead;
    enemy->canBeDamaged = GetParam().damageable;
    const int health = enemy->health;
    enemy->TakeHit(10, {}, {}, "");
    EXPECT_EQ(enemy->health, health);
    EXPECT_FALSE(flash->isFlashing());
    EXPECT_TRUE(AllAtRest());
}

INSTANTIATE_TEST_SUITE_P(
    Enemy, RefusedHit, ::testing::Values(Refusal{"Dead", true, true}, Refusal{"NotDamageable", false, false}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST_F(HitFlashTest, TheHeroFlashesForDamageOnly) {
    Player* hero = Character<Player>("Hero");
    Frames(1);
    hero->health = 50;
    hero->UpdateHealth(10, "");  // a heal
    EXPECT_FALSE(flash->isFlashing());
    hero->isShielded = true;
    hero->TakeHit(10, {}, {}, "");
    EXPECT_FALSE(flash->isFlashing());
    EXPECT_EQ(hero->health, 60);
    hero->isShielded = false;
    hero->TakeHit(10, {}, {}, "");
    EXPECT_TRUE(flash->isFlashing());
    EXPECT_EQ(hero->health, 50);
    Frames(7);
    EXPECT_TRUE(AllAtRest());
}

// A model whose animator has "Hit" flinches with every accepted hit, and a refused one leaves it be.
TEST_F(HitFlashTest, TheModelFlinchesWhenItsAnimatorKnowsHit) {
    auto parsed = anim::AnimationLoader::ParseController(R"({
      "parameters": [{"name": "Hit", "type": "trigger"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Steady", "clip": {"length": 1, "loop": true}},
        {"name": "Flinch", "clip": {"length": 0.3},
         "transitions": [{"destination": "Steady", "hasExitTime": true, "exitTime": 1}]}],
        "anyState": [{"destination": "Flinch", "canTransitionToSelf": true,
                      "conditions": [{"parameter": "Hit", "mode": "If"}]}]}]})",
                                                         "flinch.json");
    ASSERT_TRUE(parsed.ok()) << parsed.Message();
    Enemy* enemy = Character<Enemy>("Foe");
    auto* animator = enemy->transform()->Find("Model")->gameObject()->AddComponent<Animator>();
    animator->controller = AnimatorControllerAsset::FromController(parsed.controller, "flinch.json");
    Frames(1);
    enemy->canBeDamaged = false;
    enemy->TakeHit(5, {}, {}, "");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Steady");
    enemy->canBeDamaged = true;
    enemy->TakeHit(5, {}, {}, "");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Flinch");
    Frames(20);
    EXPECT_EQ(animator->currentState(), "Steady");
}

// The killing blow leaves the effect at the body's middle (the object's scale counts), which goes
// after its life; an enemy without an effect set just dies.
TEST_F(HitFlashTest, DeathLeavesTheEffectWhereTheBodyStood) {
    GameObject* puff = GameObject::Create("Puff");
    Enemy* enemy = Character<Enemy>("Foe");
    enemy->transform()->set_position({3, 0, -2});
    enemy->transform()->set_localScale({2, 2, 2});
    flash->deathEffect = puff;
    flash->deathEffectHeight = 1.0f;
    flash->deathEffectLife = 0.5f;
    Frames(1);
    enemy->TakeHit(enemy->health - 1, {}, {}, "");
    EXPECT_EQ(GameObject::Find("Puff(Clone)"), nullptr);  // still alive: nothing yet
    enemy->TakeHit(1, {}, {}, "");
    EXPECT_TRUE(enemy->isDead);
    GameObject* left = GameObject::Find("Puff(Clone)");
    ASSERT_NE(left, nullptr);
    const Vector3 at = left->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, -2.0f);
    Frames(2);
    EXPECT_EQ(GameObject::Find("Foe"), nullptr);
    EXPECT_NE(GameObject::Find("Puff(Clone)"), nullptr);
    Frames(30);
    EXPECT_EQ(GameObject::Find("Puff(Clone)"), nullptr);
}

TEST_F(HitFlashTest, ReducedMotionTintsTheBodyWeaklyAndStillRestoresIt) {
    Character<Enemy>("Enemy");
    Frames(1);
    struct Case {
        bool reduced;
        float strength;
    };
    for (const Case c :
         {Case{false, flash->strength}, Case{true, flash->strength * MotionSettings::kFlashScale}}) {
        SCOPED_TRACE(c.reduced ? "reduced" : "full");
        MotionSettings::SetReduced(c.reduced);
        flash->Flash();
        Color expected = Color::Lerp(kBody, flash->flashColor, c.strength);
        expected.a = kBody.a;
        EXPECT_EQ(body->material().color, expected);
        Frames(10);
        EXPECT_TRUE(AllAtRest());
    }
}

}  // namespace
