/*
 * Settles a rune's kind, refills the matching value and records the pickup. Start and TakeEffect
 * both go through ResolveType, so whichever comes first decides.
 */
#include "game/collectibles/Rune.h"

#include "game/common/HeroBase.h"
#include "game/progression/AchievementData.h"
#include "game/run/GameManager.h"
#include "platform/core/Random.h"

namespace VelkorProject {

using namespace velkor;

void Rune::Reflect(TypeBuilder<Rune>& t) {
    t.Field("runeType", &Rune::runeType)
        .Field("fillAmount", &Rune::fillAmount)
        .Field("HealthStone", &Rune::HealthStone)
        .Field("ManaStone", &Rune::ManaStone);
}

void Rune::Start() {
    ResolveType();
}

void Rune::ResolveType() {
    // Overwriting runeType makes the roll stick: a later call finds Health or Mana and merely sets
    // the same look again.
    if (runeType == Type::Random) runeType = Random::value() <= 0.5f ? Type::Health : Type::Mana;
    const bool health = runeType == Type::Health;
    if (HealthStone) HealthStone->SetActive(health);
    if (ManaStone) ManaStone->SetActive(!health);
}

void Rune::TakeEffect(HeroBase& hero) {
    ResolveType();
    if (runeType == Type::Health) {
        if (hero.healthParticle) hero.healthParticle->Play();
        hero.UpdateHealth(fillAmount, "");
    } else {
        if (hero.manaParticle) hero.manaParticle->Play();
        hero.UpdateMana(fillAmount);
    }
    // Raised before it is reported, so this rune is included: a count of 2 becomes 3, and 3 is
    // what set_HighestRuneCount receives.
    GameManager::runeCollectCount += 1;
    AchievementData::set_HighestRuneCount(GameManager::runeCollectCount);
    AchievementData::set_RuneCount(AchievementData::RuneCount() + 1);
}

}  // namespace VelkorProject
