#pragma once
// The bow screen of the shop. DisplayBow shows one bow of the row: its model large, its two
// upgrade tracks as level pips, its price or upgrade cost with the icon of its currency. An owned
// bow is equipped on the hero at once and offers its upgrades; a bow not owned offers the buy
// button. Each button is available only while the bow's balance covers its price and (upgrades)
// the track is below level 6, so Buy and the upgrades do not test the balance again.
//
// Every payment refreshes the home screen's counters and the shop's own, so all of them show the
// saved balances.

#include "game/common/SingleInstance.h"
#include "game/progression/BowInfo.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class BowLevelManager : public velkor::Component, public SingleInstance<BowLevelManager> {
   public:
    static void Reflect(velkor::TypeBuilder<BowLevelManager>& t);

    // The shop's bow screen, set at creation.
    using SingleInstance<BowLevelManager>::instance;

    // One display model per bow, each child named by the bow's ID in decimal.
    velkor::Ref<velkor::GameObject> bowModelsParent;
    velkor::Ref<velkor::GameObject> levelsPanel;  // shown for an owned bow
    velkor::Ref<velkor::Image> upgradeCostImage;
    // The two currency icons: sprite names under assets/ui.
    std::string rudraIcon;
    std::string relicIcon;
    velkor::Ref<velkor::GameObject> buyPanel;  // shown for a bow not owned
    velkor::Ref<velkor::Image> buyCostImage;
    velkor::Ref<velkor::Text> buyCostText;
    velkor::Ref<velkor::Button> buyBtn;
    // Level pips: one child per level.
    velkor::Ref<velkor::GameObject> powerLvl;
    velkor::Ref<velkor::GameObject> attackSpeedLvl;
    velkor::Ref<velkor::Button> powerLvlBtn;
    velkor::Ref<velkor::Button> attackSpeedBtn;
    velkor::Ref<velkor::Text> powerLvlCostText;
    velkor::Ref<velkor::Text> attackSpeedCostText;
    // Optional: why a button is greyed out ("Not enough Rudra", "Highest level"), empty while it
    // is available.
    velkor::Ref<velkor::Text> buyNoteText;
    velkor::Ref<velkor::Text> powerLvlNoteText;
    velkor::Ref<velkor::Text> attackSpeedNoteText;

    void DisplayBow(BowInfo* bowInfo);
    void IncreasePower(BowInfo* bowInfo);
    void IncreaseAttackSpeed(BowInfo* bowInfo);
    void Buy(BowInfo* bowInfo);
    // Deactivates every child of t, then activates its first `level` children.
    static void SetLvl(velkor::GameObject* t, int level);

    // The notes under refused buttons.
    static constexpr const char* kShortRudra = "Not enough Rudra";
    static constexpr const char* kShortRelic = "Not enough Relics";
    static constexpr const char* kTopLevel = "Highest level";

    // Shows the bow last shown again, so that its buttons follow the balance of now.
    void Refresh();
    // The bow last shown, or nullptr.
    [[nodiscard]] BowInfo* displayedBow() const { return displayed_.get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

   private:
    // The saved balance of the bow's currency, and paying from it with every counter refreshed.
    static int Balance(const BowInfo& bowInfo);
    static void Pay(const BowInfo& bowInfo, int amount);

    velkor::Ref<BowInfo> displayed_;
};

}  // namespace VelkorProject
