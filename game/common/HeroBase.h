#pragma once
// The hero as the rest of the game sees him: his state, the effects others play on him and the
// operations collectibles and items call. Player (game/player) is the one hero; enemies, pickups and
// items hold a HeroBase and never need the player's own parts (bow, sticks, aim lines).
//
// HeroBase::instance and Player::instance point at the same object, set at the hero's creation and
// cleared at his destruction.

#include <string>

#include "game/common/IDamageable.h"
#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

class HeroBase : public velkor::Component, public IDamageable, public SingleInstance<HeroBase> {
   public:
    bool isDead = false;
    bool isShielded = false;
    int maxHealth = 100;
    int maxMana = 100;
    int health = 100;  // within 0..maxHealth after every update
    int mana = 100;    // within 0..maxMana after every update

    velkor::Ref<velkor::ParticleSystem> healthParticle;
    velkor::Ref<velkor::ParticleSystem> manaParticle;
    velkor::Ref<velkor::ParticleSystem> healEffect;
    velkor::Ref<velkor::ParticleSystem> brahmastraEffect;

    // amount < 0 is damage; see Player for the rules of death and the shield.
    virtual void UpdateHealth(int amount, std::string attacker) = 0;
    virtual void UpdateMana(int amount) = 0;
    virtual void ActivateShield() = 0;
    virtual void FireBrahmastra() = 0;

   protected:
    HeroBase() = default;
};

}  // namespace VelkorProject
