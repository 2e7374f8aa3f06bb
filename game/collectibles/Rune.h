#pragma once
// A large refill of health or mana lying on a rune spot. A rune of kind Random settles on health or
// mana (even odds) when it first becomes active and then shows only that kind's look.

#include <cstdint>

#include "game/collectibles/Collectible.h"
#include "platform/core/Value.h"

namespace VelkorProject {

class Rune : public Collectible {
   public:
    enum class Type : std::int32_t { Random = 0, Health = 1, Mana = 2 };

    static void Reflect(velkor::TypeBuilder<Rune>& t);

    Type runeType = Type::Random;
    int fillAmount = 100;
    velkor::Ref<velkor::GameObject> HealthStone;  // child: the look of a health rune
    velkor::Ref<velkor::GameObject> ManaStone;    // child: the look of a mana rune

    void Start() override;

   protected:
    // Refills, then counts the rune for the run and for the achievements (also while the hero is
    // dead, when the refill itself is lost).
    void TakeEffect(HeroBase& hero) override;

   private:
    // Settles a Random rune on its kind and shows the matching look; a rune touched in the physics
    // step before its first frame settles at that moment.
    void ResolveType();
};

}  // namespace VelkorProject

VELKOR_ENUM_NAMES(VelkorProject::Rune::Type, "Random", "Health", "Mana");
