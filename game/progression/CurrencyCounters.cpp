/*
 * Passes a balance change on to whichever screens have an instance. Callers must save the new
 * balance first, since the displays are only told to update and receive no amount. Both currencies
 * end in RefreshOffers, which redraws the bow and ability offers alike.
 */
#include "game/progression/CurrencyCounters.h"

#include "game/progression/AbilityLevelManager.h"
#include "game/progression/BowLevelManager.h"
#include "game/rewards/ShopRelicCount.h"
#include "game/rewards/ShopRudraCount.h"
#include "game/ui/UIManager.h"

namespace VelkorProject {

void CurrencyCounters::RefreshRudra() {
    if (UIManager::instance) UIManager::instance->RefreshRudra();
    if (ShopRudraCount::instance) ShopRudraCount::instance->UpdateRudra();
    RefreshOffers();
}

void CurrencyCounters::RefreshRelic() {
    if (UIManager::instance) UIManager::instance->RefreshRelic();
    if (ShopRelicCount::instance) ShopRelicCount::instance->UpdateRelic();
    RefreshOffers();
}

void CurrencyCounters::RefreshOffers() {
    // Reaches DisplayBow, which does not pay, so a payment that led here is not repeated.
    if (BowLevelManager::instance) BowLevelManager::instance->Refresh();
    if (AbilityLevelManager::instance) AbilityLevelManager::instance->Refresh();
}

}  // namespace VelkorProject
