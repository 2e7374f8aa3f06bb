#pragma once
// Everything on screen that shows or depends on a balance, brought up to the saved balance after a
// payment or a reward: the home screen's counters (UIManager), the shop's (ShopRudraCount,
// ShopRelicCount) and the shop's offers, whose buttons are available only while the balance covers
// them (BowLevelManager, AbilityLevelManager; a button left available after another purchase would
// sell on credit). What is not loaded is skipped. The achievement screen's counter is not among
// them: it follows its flying icons (AchievementRudraCount).

namespace VelkorProject {

class CurrencyCounters {
   public:
    CurrencyCounters() = delete;

    static void RefreshRudra();
    static void RefreshRelic();
    // The shop's buttons alone.
    static void RefreshOffers();
};

}  // namespace VelkorProject
