#pragma once
// The chest counter of the home screen. Stars from the end of runs are saved in "ChestCoin"; every
// requiredCoins of them make one closed chest. The counter shows how many chests are closed (on a
// badge that is shown only while there is one), the stars towards the next chest as "7/25" and the
// same as a bar. OpenChest spends one chest's worth of stars and loads the additive "Chest" scene,
// which rolls, saves and reveals the contents.

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class Chest : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Chest>& t);

    // The home screen's counter, set at creation and again whenever it is enabled.
    static inline Chest* instance = nullptr;
    // The scene the chest opens in, loaded on top of the current one.
    static constexpr const char* kChestScene = "Chest";
    // Stars per chest unless the scene says otherwise.
    static constexpr int kRequiredCoins = 25;

    // Closed chests; its parent object is the badge, which carries a short Animation.
    velkor::Ref<velkor::Text> countText;
    velkor::Ref<velkor::Text> starFillText;
    velkor::Ref<velkor::Image> barFill;
    int requiredCoins = kRequiredCoins;

    // Stars collected, those making up closed chests included. Writing saves and refreshes.
    [[nodiscard]] int Coin() const;
    void set_Coin(int value);

    // Adds amount chests' worth of stars (negative to take); a gain plays the badge's animation.
    void UpdateCount(int amount);
    // With at least one chest's worth of stars: takes it and opens the chest scene.
    void OpenChest();
    void RefreshData();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
