/*
 * Keeps the hero's health and mana between 0 and their maxima and shows each change on two bars.
 * Changes by an amount run through UpdateHealth and UpdateMana; Start and Revive call both with 0
 * to redraw the bars. TakeHit turns damage into a negative amount for UpdateHealth, which handles
 * the death once and sets isDead. From then on both methods return early until Revive clears the
 * flag. Update compares the mana with the bow's costs to switch the attack sticks.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/common/HUD.h"
#include "game/common/HitFlash.h"
#include "game/common/ISoundManager.h"
#include "game/common/Opponent.h"
#include "game/controls/AttackJoystick.h"
#include "game/controls/PowerAttackJoystick.h"
#include "game/controls/TripleAttackJoystick.h"
#include "game/player/AimLine.h"
#include "game/player/Bow.h"
#include "game/player/SliderSmoothFill.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Slider.h"

namespace VelkorProject {

using namespace velkor;

namespace {
constexpr float kShieldDuration = 10.0f;
constexpr float kBrahmastraDelay = 0.5f;
constexpr int kBrahmastraDamage = 1000;
constexpr const char* kGarudaAttacker = "FlyingMachineProjectile";

// value + amount within 0..max, without overflowing on extreme amounts.
int ClampedSum(int value, int amount, int max) {
    // With value 50 and max 100, amount -80 sums to -30 and gives 0, while amount 80 sums to 130
    // and gives 100. A negative max counts as 0, because std::clamp needs a lower bound that is
    // not above the upper one.
    const std::int64_t sum = std::int64_t{value} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::max(max, 0)));
}

void SwitchStick(Component* stick, bool on) {
    // Update calls this every frame, so the state is written only when it differs.
    if (stick && stick->enabled() != on) stick->set_enabled(on);
}

float Fraction(int value, int max) {
    // A max of 0 or less gives an empty bar instead of a division by zero. The casts prevent
    // integer division: 30 of 100 is 0.3, not 0.
    return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

// Shows a fraction on a HUD bar and the matching 0..100 target on the play screen's eased bar.
void ShowBar(Slider* hudBar, SliderSmoothFill* fill, float fraction, bool highlight) {
    float shown = fraction;
    if (hudBar) {
        hudBar->set_value(fraction);
        // Read back so that the eased bar follows the value the slider really holds. Without a HUD
        // bar the plain fraction is used, so 0.3 becomes a target of 30.
        shown = hudBar->value();
    }
    if (fill) {
        fill->fillValue = shown * 100.0f;
        if (highlight) fill->HighlightHandle();
    }
}
}  // namespace

void Player::Reflect(TypeBuilder<Player>& t) {
    t.Static("instance", &Player::instance, false)
        .Field("isDead", &Player::isDead)
        .Field("isShielded", &Player::isShielded)
        .Field("maxHealth", &Player::maxHealth)
        .Field("maxMana", &Player::maxMana)
        .Field("health", &Player::health)
        .Field("mana", &Player::mana)
        .Field("hUD", &Player::hUD)
        .Field("bow", &Player::bow)
        .Field("healthFill", &Player::healthFill)
        .Field("manaFill", &Player::manaFill)
        .Field("character", &Player::character)
        .Field("healthParticle", &Player::healthParticle)
        .Field("manaParticle", &Player::manaParticle)
        .Field("healEffect", &Player::healEffect)
        .Field("shield", &Player::shield)
        .Field("brahmastraEffect", &Player::brahmastraEffect)
        .Field("normalArrowAimLine", &Player::normalArrowAimLine)
        .Field("tripleArrowAimLine", &Player::tripleArrowAimLine)
        .Field("powerArrowAimLine", &Player::powerArrowAimLine)
        .Field("rigidbody", &Player::rigidbody)
        .Field("animator", &Player::animator)
        .Method("TakeHit", &Player::TakeHit)
        .Method("UpdateHealth", &Player::UpdateHealth)
        .Method("UpdateMana", &Player::UpdateMana)
        .Method("Revive", &Player::Revive)
        .Method("ActivateShield", &Player::ActivateShield)
        .Method("DeactivateShield", &Player::DeactivateShield)
        .Method("FireBrahmastra", &Player::FireBrahmastra);
}

void Player::Awake() {
    // Two slots are claimed, one as Player and one as HeroBase; OnDestroy must release the same
    // two.
    SingleInstance<Player>::ClaimInstance();
    SingleInstance<HeroBase>::ClaimInstance();
    if (transform()->childCount() > 0) character = transform()->GetChild(0);
    // Children 1..3 carry the aim lines of the normal, triple and power arrows.
    Ref<AimLine>* lines[] = {&normalArrowAimLine, &tripleArrowAimLine, &powerArrowAimLine};
    for (int i = 0; i < 3; ++i) {
        // The count is checked for each line, so an object with fewer children leaves the
        // remaining aim lines as they were.
        if (transform()->childCount() > i + 1)
            *lines[i] = transform()->GetChild(i + 1)->GetComponent<AimLine>();
    }
    rigidbody = GetComponent<Rigidbody>();
    // The animator sits on the model, not on this object, so character has to be set first.
    if (character) animator = character->GetComponent<Animator>();
}

void Player::Start() {
    // Adding 0 only draws the bars, but a hero whose health is 0 at this point goes through the
    // death branch.
    UpdateHealth(0, "");
    UpdateMana(0);
}

void Player::OnDestroy() {
    SingleInstance<Player>::ReleaseInstance();
    SingleInstance<HeroBase>::ReleaseInstance();
}

void Player::Update() {
    if (shield && shield->activeSelf() != isShielded) shield->SetActive(isShielded);
    // A stick whose shot cannot be paid is switched off (it then ignores touches); it is back from
    // the first frame in which the mana suffices again.
    if (const Bow* b = bow.get()) {
        SwitchStick(AttackJoystick::instance, mana >= b->normalArrowManaCost);
        SwitchStick(TripleAttackJoystick::instance, mana >= b->tripleArrowManaCost);
        SwitchStick(PowerAttackJoystick::instance, mana >= b->powerArrowManaCost);
    }
}

void Player::TakeHit(int damage, Vector3 /*hitPoint*/, Vector3 hitDirection, std::string attacker) {
    if (isDead) return;
    // Negated in 64 bits: the smallest int has no positive counterpart.
    const auto amount =
        static_cast<int>(std::clamp<std::int64_t>(-std::int64_t{damage}, INT32_MIN, INT32_MAX));
    // A killing hit still gets its push below, since isDead was tested before this call.
    UpdateHealth(amount, std::move(attacker));
    if (rigidbody) rigidbody->AddForce(hitDirection, ForceMode::Impulse);
}

void Player::UpdateHealth(int amount, std::string attacker) {
    if (isDead || (amount < 0 && isShielded)) return;
    // Stays null for healing and redraws, so both flash effects below belong to damage only.
    HitFlash* flash = amount < 0 ? GetComponent<HitFlash>() : nullptr;
    if (flash) flash->Flash();
    health = ClampedSum(health, amount, maxHealth);
    ShowBar(hUD ? hUD->healthSlider.get() : nullptr, healthFill.get(), Fraction(health, maxHealth),
            amount != 0);
    // The clamp makes 0 the lowest possible health, so this test alone separates survival from
    // death: health 30 with amount -50 gives 0 and carries on below.
    if (health != 0) {
        if (amount < 0 && ISoundManager::instance) ISoundManager::instance->PlayHeroHurtSound();
        return;
    }
    // Set before the calls below, so that damage arriving while they run stops at the guard at the
    // top and cannot trigger a second death.
    isDead = true;
    if (ISoundManager::instance) ISoundManager::instance->PlayGameOverSound();
    if (flash) flash->SpawnDeathEffect();
    // This compares text, not addresses, so the attacker name must match exactly.
    if (attacker == kGarudaAttacker) AchievementData::set_GarudaKill(true);
    if (animator) animator->SetTrigger("Dead");
    if (GameManager::instance) GameManager::instance->GameOver();
}

void Player::UpdateMana(int amount) {
    if (isDead) return;
    // A cost larger than the mana left ends at 0 and is not refused.
    mana = ClampedSum(mana, amount, maxMana);
    ShowBar(hUD ? hUD->manaSlider.get() : nullptr, manaFill.get(), Fraction(mana, maxMana), amount != 0);
}

void Player::Revive() {
    // Must be cleared before the two updates, which would otherwise return at once and leave the
    // bars as they were at death.
    isDead = false;
    health = maxHealth;
    mana = maxMana;
    UpdateHealth(0, "");
    UpdateMana(0);
    if (animator) animator->SetTrigger("Revive");
    if (ISoundManager::instance) ISoundManager::instance->PlayReviveSound();
}

void Player::ActivateShield() {
    isShielded = true;
    // The method is given by name, so renaming DeactivateShield means changing this string too.
    Invoke("DeactivateShield", kShieldDuration);
}

void Player::DeactivateShield() {
    isShielded = false;
}

void Player::FireBrahmastra() {
    StartCoroutine(BrahmastraRoutine());
}

Routine Player::BrahmastraRoutine() {
    // The wait comes before the search, so enemies that appear during the delay are hit as well.
    co_await WaitForSeconds(kBrahmastraDelay);
    // Gathered first: a dying enemy spawns replacements, which this blow does not reach.
    std::vector<Ref<Opponent>> targets;
    for (Opponent* e : FindObjectsOfType<Opponent>()) targets.emplace_back(e);
    for (const Ref<Opponent>& e : targets) {
        // An earlier hit in this loop may have removed this enemy, which is why the list holds
        // refs that are tested again here.
        if (!e) continue;
        if (auto* target = dynamic_cast<IDamageable*>(e.get())) {
            target->TakeHit(kBrahmastraDamage, Vector3{}, Vector3{}, "");
        }
    }
}

}  // namespace VelkorProject
