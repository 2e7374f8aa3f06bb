// The screen feedback of the play screen: the red edge flash follows the hero's health going down
// (and nothing else), the Brahmastra's white flash comes when the blow lands, and a flash fades out.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/ui/HeroFeedback.h"
#include "game/ui/MotionSettings.h"
#include "game/ui/ScreenFlash.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "tests/game/player/HeroFixture.h"

namespace VelkorProject::playertest {
namespace {

using velkor::GameObject;

// A hero with two flashes that differ in delay, the hurt flash at once and the blow flash after
// 0.5 s, and a particle effect whose start stands for the Brahmastra being used.
class Feedback : public Hero {
   protected:
    void SetUp() override {
        Hero::SetUp();
        hurt = Flash("HurtFlash", 0.0f);
        blow = Flash("BrahmastraFlash", 0.5f);
        effect = GameObject::Create("BrahmastraEffect")->AddComponent<velkor::ParticleSystem>();
        effect->playOnAwake = false;
        // Clearing it as well keeps an effect already under way from being taken for a blow.
        effect->Stop(velkor::ParticleSystemStopBehavior::StopEmittingAndClear);  // it started at creation
        effect->main.loop = false;
        effect->main.duration = 1.0f;
        player->brahmastraEffect = effect;
        auto* feedback = GameObject::Create("Feedback")->AddComponent<HeroFeedback>();
        feedback->hurtFlash = hurt;
        feedback->brahmastraFlash = blow;
        Frames(1);
    }
    // The image is added before the flash, which is left to find it on the same object. Its alpha
    // starts at 0, so nothing shows until a flash raises it.
    static ScreenFlash* Flash(const char* name, float delay) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<velkor::Image>()->color = {1, 0, 0, 0};
        auto* flash = go->AddComponent<ScreenFlash>();
        flash->delay = delay;
        return flash;
    }
    ScreenFlash* hurt = nullptr;
    ScreenFlash* blow = nullptr;
    velkor::ParticleSystem* effect = nullptr;
};

TEST_F(Feedback, TheEdgeFlashesWhenHealthGoesDownAndForNothingElse) {
    struct Case {
        const char* what;
        std::function<void(Player&)> act;
        bool flashes;
    };
    // The order matters, since the cases act on one hero: the shield raised in one is dropped in
    // the next, and the killing hit must come before the hit while dead and the revive. Three of
    // the nine cases flash.
    const Case cases[] = {
        {"a hit", [](Player& p) { p.TakeHit(30, {}, {}, ""); }, true},
        {"a heal", [](Player& p) { p.UpdateHealth(20, ""); }, false},
        {"no change", [](Player& p) { p.UpdateHealth(0, ""); }, false},
        {"mana spent", [](Player& p) { p.UpdateMana(-20); }, false},
        {"a hit the shield blocks",
         [](Player& p) {
             p.isShielded = true;
             p.TakeHit(30, {}, {}, "");
         },
         false},
        {"a hit once the shield is gone",
         [](Player& p) {
             p.isShielded = false;
             p.TakeHit(10, {}, {}, "");
         },
         true},
        {"the killing hit", [](Player& p) { p.TakeHit(1000, {}, {}, ""); }, true},
        {"a hit while dead", [](Player& p) { p.TakeHit(30, {}, {}, ""); }, false},
        {"the revive", [](Player& p) { p.Revive(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count keeps growing over the cases, so only its difference is compared.
        const int before = hurt->flashCount;
        c.act(*player);
        Frames(1);
        EXPECT_EQ(hurt->flashCount - before, c.flashes ? 1 : 0);
        Seconds(1.0f);  // let it fade before the next case
        EXPECT_EQ(hurt->alpha(), 0.0f);
    }
    EXPECT_EQ(blow->flashCount, 0);
}

TEST_F(Feedback, AFlashPeaksAtOnceAndFadesOverItsTime) {
    player->TakeHit(5, {}, {}, "");
    Frames(1);
    // Taken one frame after the hit, so it may already lie slightly below peakAlpha.
    const float peak = hurt->alpha();
    EXPECT_NEAR(peak, hurt->peakAlpha, hurt->peakAlpha / 15.0f);  // at most one frame's fade
    EXPECT_FLOAT_EQ(hurt->image->color.a, peak);
    EXPECT_EQ(hurt->image->color.r, 1.0f) << "the colour is the scene's";
    Seconds(hurt->fadeTime * 0.5f);
    EXPECT_GT(hurt->alpha(), 0.0f);
    EXPECT_LT(hurt->alpha(), peak);
    // The two halves make up the whole fade time, and the extra 0.1 s carries the check past its
    // end, where alpha must be exactly 0.
    Seconds(hurt->fadeTime * 0.5f + 0.1f);
    EXPECT_EQ(hurt->alpha(), 0.0f);
    EXPECT_EQ(hurt->image->color.a, 0.0f);
}

TEST_F(Feedback, TheBrahmastraFlashComesWhenTheBlowLands) {
    effect->Play();
    Frames(1);
    // The flash is counted when it is asked for, not when it becomes visible: the image stays
    // clear through the 0.5 s delay. The checks at about 0.4 s and 0.6 s lie on either side of it.
    EXPECT_EQ(blow->flashCount, 1);
    Seconds(0.4f);
    EXPECT_EQ(blow->alpha(), 0.0f) << "not before the blow";
    Seconds(0.2f);
    EXPECT_GT(blow->alpha(), 0.5f);
    EXPECT_EQ(hurt->flashCount, 0);
}

TEST_F(Feedback, ReducedMotionLeavesBothFlashImagesClear) {
    MotionSettings::SetReduced(true);
    player->TakeHit(5, {}, {}, "");
    effect->Play();
    float highest = 0.0f;
    // The frames must run past the blow's 0.5 s delay, or its image would be clear merely because
    // its time had not come.
    for (int frame = 0; frame < 45; ++frame) {
        Frames(1);
        // Keeps the highest value over all frames, so even a flash one frame long is caught,
        // whether in the computed alpha or in the image itself.
        for (ScreenFlash* f : {hurt, blow}) highest = std::max({highest, f->alpha(), f->image->color.a});
    }
    EXPECT_EQ(hurt->flashCount, 1) << "the hit was seen";
    EXPECT_EQ(blow->flashCount, 1) << "and the blow";
    EXPECT_EQ(highest, 0.0f) << "but neither image was ever drawn";

    // Switched back, the next hit flashes as shipped.
    MotionSettings::SetReduced(false);
    player->TakeHit(5, {}, {}, "");
    Frames(1);
    EXPECT_GT(hurt->alpha(), 0.0f);
}

}  // namespace
}  // namespace VelkorProject::playertest
