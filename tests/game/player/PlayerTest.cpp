/*
 * Plays the hero through creation, hits, healing, mana use, the shield, death and revive, and
 * reads the results off the player, the bars, the body, the animator and the saved achievement
 * data. The Hero fixture supplies the objects and steps the runtime at 30 frames per second.
 * Health, mana and bar changes are checked straight after the call, while velocity and animator
 * state are read only after a frame has been stepped. Sliders hold a fraction from 0 to 1, the
 * fills a percentage from 0 to 100.
 */
#include <climits>

#include "game/common/HUD.h"
#include "game/player/Player.h"
#include "game/player/SliderSmoothFill.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "tests/game/player/HeroFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::playertest;

namespace {

// The model is expected to be the first child of the player's object, so the order of children in
// the hero matters.
TEST_F(Hero, CreationFindsTheModelBodyAndAnimator) {
    EXPECT_EQ(Player::instance, player);
    EXPECT_EQ(player->character.get(), player->transform()->GetChild(0));
    EXPECT_EQ(player->rigidbody.get(), body);
    EXPECT_EQ(player->animator.get(), animator);
}

// No frame is stepped here: the values were already put on the bars while the fixture was being
// set up.
TEST_F(Hero, FirstActiveStepShowsTheStartingValuesWithoutAHighlight) {
    EXPECT_FLOAT_EQ(hud->healthSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(hud->manaSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(healthFill->fillValue, 100.0f);
    EXPECT_FALSE(Highlighted(healthFill));
    EXPECT_FALSE(Highlighted(manaFill));
}

TEST_F(Hero, StartingValuesBelowTheMaximumReachTheBarsAtTheFirstActiveStep) {
    // A second player shares the same bars. Its fields are set before the first frame, so that
    // frame must write them: 40 of 100 gives 0.4 on the slider and 40 on the fill.
    GameObject* go = GameObject::Create("Wounded");
    auto* other = go->AddComponent<Player>();
    other->health = 40;
    other->mana = 25;
    other->hUD = hud;
    other->healthFill = healthFill;
    other->manaFill = manaFill;
    Frames(1);
    EXPECT_FLOAT_EQ(hud->healthSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(hud->manaSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(healthFill->fillValue, 40.0f);
    EXPECT_FLOAT_EQ(manaFill->fillValue, 25.0f);
}

TEST_F(Hero, AHitLowersHealthMovesTheBarsAndHighlights) {
    player->TakeHit(30, {1, 2, 3}, {0, 0, 0}, "");
    EXPECT_EQ(player->health, 70);
    EXPECT_FLOAT_EQ(hud->healthSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(healthFill->fillValue, 70.0f);
    EXPECT_TRUE(Highlighted(healthFill));
    EXPECT_FALSE(Highlighted(manaFill));
    EXPECT_FALSE(player->isDead);
}

TEST_F(Hero, ZeroChangesRefreshTheBarsButPlayNoHighlight) {
    player->TakeHit(30, {}, {}, "");
    player->UpdateMana(-40);
    // The two changes above started highlights. They have to be stopped first, or the checks below
    // could not tell an old highlight from a new one.
    StopHighlights({healthFill, manaFill});
    player->UpdateHealth(0, "");
    player->UpdateMana(0);
    EXPECT_EQ(player->health, 70);
    EXPECT_EQ(player->mana, 60);
    EXPECT_FLOAT_EQ(manaFill->fillValue, 60.0f);
    EXPECT_FALSE(Highlighted(healthFill));
    EXPECT_FALSE(Highlighted(manaFill));
    // A gain highlights too, which shows that only the zero amount was held back: 60 + 5 = 65, or
    // 0.65 on the slider.
    player->UpdateMana(5);
    EXPECT_TRUE(Highlighted(manaFill));
    EXPECT_FLOAT_EQ(hud->manaSlider->value(), 0.65f);
}

TEST_F(Hero, TheHitPushesTheBodyAsAnImpulse) {
    // A mass other than 1 shows that the push is divided by it: an impulse of 6 on mass 2 gives a
    // velocity of 3, whatever the step length.
    body->mass = 2.0f;
    player->TakeHit(10, {}, {0, 0, 6}, "");
    Frames(1);
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-3f);
}

// One signed change applied to a chosen starting value. The flag picks mana or health, and the
// name becomes part of the test's name.
struct ClampCase {
    const char* name;
    bool mana;
    int start;
    int amount;
    int expected;
};

class Clamps : public Hero, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(Clamps, ValuesStayWithinZeroAndTheirMaximum) {
    const ClampCase& c = GetParam();
    if (c.mana) {
        // The start goes straight into the field, so the bar shows it only through the update that
        // follows.
        player->mana = c.start;
        player->UpdateMana(c.amount);
        EXPECT_EQ(player->mana, c.expected);
        EXPECT_FLOAT_EQ(hud->manaSlider->value(), static_cast<float>(c.expected) / 100.0f);
        EXPECT_FALSE(player->isDead);  // running dry costs nothing but the shots
    } else {
        player->health = c.start;
        player->UpdateHealth(c.amount, "");
        EXPECT_EQ(player->health, c.expected);
        EXPECT_FLOAT_EQ(healthFill->fillValue, static_cast<float>(c.expected));
        // Death must follow from reaching zero and from nothing else; the healing cases end at 100
        // with the hero alive.
        EXPECT_EQ(player->isDead, c.expected == 0);
    }
}

// The extreme amounts guard the arithmetic: 60 + INT_MAX does not fit in an int, and neither does
// INT_MIN with its sign turned. The names may hold only letters, digits and underscores, and must
// differ from each other.
INSTANTIATE_TEST_SUITE_P(HealthAndMana, Clamps,
                         ::testing::Values(ClampCase{"OverkillStopsAtZero", false, 20, -500, 0},
                                           ClampCase{"HealStopsAtMax", false, 60, 80, 100},
                                           ClampCase{"HugeHealDoesNotWrap", false, 60, INT_MAX, 100},
                                           ClampCase{"HugeDamageDoesNotWrap", false, 60, INT_MIN, 0},
                                           ClampCase{"ManaStopsAtZero", true, 10, -30, 0},
                                           ClampCase{"ManaStopsAtMax", true, 90, 50, 100},
                                           ClampCase{"ManaHugeGainDoesNotWrap", true, 90, INT_MAX, 100}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Hero, TheShieldBlocksDamageButNotThePushAndEndsAfterTenSeconds) {
    player->TakeHit(20, {}, {}, "");
    // Clears the highlight of the unshielded hit, so that the blocked one can be seen to start
    // none.
    StopHighlights({healthFill});
    player->ActivateShield();
    player->TakeHit(40, {}, {0, 0, 4}, "Sword");
    EXPECT_EQ(player->health, 80);
    EXPECT_FLOAT_EQ(hud->healthSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(healthFill->fillValue, 80.0f);
    EXPECT_FALSE(Highlighted(healthFill));
    Frames(1);
    EXPECT_NEAR(body->velocity().z, 4.0f, 1e-3f);
    EXPECT_TRUE(shield->activeSelf());

    player->UpdateHealth(15, "");  // healing still works under the shield
    EXPECT_EQ(player->health, 95);
    player->UpdateMana(-30);  // and mana is not protected
    EXPECT_EQ(player->mana, 70);

    // With the frame stepped above this makes 1 + 294 = 295 frames, about 9.83 seconds. The next 9
    // frames bring it to about 10.13, just past the end.
    Seconds(9.8f);
    EXPECT_TRUE(player->isShielded);
    Seconds(0.3f);
    EXPECT_FALSE(player->isShielded);
    EXPECT_FALSE(shield->activeSelf());
    player->TakeHit(40, {}, {}, "");
    EXPECT_EQ(player->health, 55);
}

// With no object to show, activation must still set the protection, and the frame stepped under it
// must cope with the null field too.
TEST_F(Hero, WithoutAShieldObjectTheShieldStillProtects) {
    player->shield = nullptr;
    player->ActivateShield();
    Frames(1);
    player->TakeHit(50, {}, {}, "");
    EXPECT_EQ(player->health, 100);
}

TEST_F(Hero, ASecondActivationDoesNotExtendTheFirst) {
    player->ActivateShield();
    Seconds(4.0f);
    player->ActivateShield();
    // 4.0 + 6.2 = 10.2 seconds, past the first end at 10 but well before 14, where a restarted
    // shield would end.
    Seconds(6.2f);
    EXPECT_FALSE(player->isShielded);  // the first activation's end came first
}

// The attacker's name is passed to the fatal hit, and garuda is the value GarudaKill must have
// afterwards.
struct DeathCase {
    const char* name;
    const char* attacker;
    bool garuda;
};

class Death : public Hero, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Death, TheFatalHitEndsTheRunOnceAndLaterHitsAreIgnored) {
    RunFor5Seconds();
    player->TakeHit(100, {}, {0, 0, 2}, GetParam().attacker);
    EXPECT_TRUE(player->isDead);
    EXPECT_EQ(player->health, 0);
    EXPECT_FLOAT_EQ(hud->healthSlider->value(), 0.0f);
    EXPECT_EQ(AchievementData::GarudaKill(), GetParam().garuda);
    EXPECT_EQ(manager->get_GameState(), GameState::GameOver);
    EXPECT_EQ(AchievementData::PlayTime(), 5);

    // A second hit in the same frame: no second GameOver, no push, no change.
    player->TakeHit(30, {}, {0, 0, 50}, "FlyingMachineProjectile");
    player->UpdateHealth(60, "");
    player->UpdateMana(-20);
    EXPECT_EQ(AchievementData::PlayTime(), 5);
    EXPECT_EQ(player->health, 0);
    EXPECT_EQ(player->mana, 100);
    // The late hit carries the flying machine's name, so in the other two cases it would turn this
    // flag on if a dead hero still recorded attackers.
    EXPECT_EQ(AchievementData::GarudaKill(), GetParam().garuda);

    Frames(1);
    EXPECT_EQ(animator->currentState(), "Dead");
    // Only the fatal hit's push of 2 counts; the later push of 50 would have made it 52.
    EXPECT_NEAR(body->velocity().z, 2.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Attackers, Death,
                         ::testing::Values(DeathCase{"FlyingMachineBomb", "FlyingMachineProjectile", true},
                                           DeathCase{"EnemyProjectile", "MageProjectile", false},
                                           DeathCase{"Unnamed", "", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Hero, ReviveRestoresEverythingAndTheNextDeathEndsTheRunAgain) {
    player->UpdateMana(-70);
    RunFor5Seconds();
    player->TakeHit(150, {}, {}, "");
    Frames(1);
    ASSERT_EQ(animator->currentState(), "Dead");

    player->maxHealth = 120;  // a scene may raise the maximum; the revive fills up to it
    player->Revive();
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(player->health, 120);
    EXPECT_EQ(player->mana, 100);
    EXPECT_FLOAT_EQ(hud->healthSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(hud->manaSlider->value(), 1.0f);
    // The fill is a share of the maximum, not the raw health: 120 of 120 is 100.
    EXPECT_FLOAT_EQ(healthFill->fillValue, 100.0f);
    EXPECT_FLOAT_EQ(manaFill->fillValue, 100.0f);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");

    RunFor5Seconds();
    player->TakeHit(120, {}, {}, "");
    EXPECT_TRUE(player->isDead);
    // Play time adds up over both runs, 5 + 5, so the revive neither clears it nor blocks the
    // second game over.
    EXPECT_EQ(AchievementData::PlayTime(), 10);
}

}  // namespace
