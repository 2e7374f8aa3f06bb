#pragma once
// The ability screen of the shop: the speed boost, the triple shot and the power shot, each raised
// one level (up to 6) for upgradeCost Rudra. The three buttons are available together exactly while
// the balance covers the price; a click on an ability already at level 6 does nothing and costs
// nothing.

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class AbilityLevelManager : public velkor::Component, public SingleInstance<AbilityLevelManager> {
   public:
    static void Reflect(velkor::TypeBuilder<AbilityLevelManager>& t);

    // The shop's ability screen, set at creation.
    using SingleInstance<AbilityLevelManager>::instance;

    int upgradeCost = 50;  // Rudra per level of any ability
    // Level pips: one child per level.
    velkor::Ref<velkor::GameObject> speedBoostLvl;
    velkor::Ref<velkor::GameObject> tripleShotLvl;
    velkor::Ref<velkor::GameObject> powerShotLvl;
    velkor::Ref<velkor::Button> speedBoostBtn;
    velkor::Ref<velkor::Button> tripleShotBtn;
    velkor::Ref<velkor::Button> powerShotBtn;
    velkor::Ref<velkor::Text> speedBoostCostText;
    velkor::Ref<velkor::Text> tripleShotCostText;
    velkor::Ref<velkor::Text> powerShotCostText;
    // Optional: why an upgrade is refused ("Not enough Rudra", "Highest level"), empty otherwise.
    velkor::Ref<velkor::Text> speedBoostNoteText;
    velkor::Ref<velkor::Text> tripleShotNoteText;
    velkor::Ref<velkor::Text> powerShotNoteText;

    void IncreaseSpeedBoost();
    void IncreaseTripleShot();
    void IncreasePowerShot();
    // Shows `level` pips of t and sets the three buttons by the balance.
    void SetLvl(velkor::GameObject* t, int level);
    // SetLvl for all three with their saved levels (when enabled and after any payment).
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

   private:
    void Increase(int (*level)(), void (*raise)(int), int maxLevel, velkor::GameObject* pips);
};

}  // namespace VelkorProject
