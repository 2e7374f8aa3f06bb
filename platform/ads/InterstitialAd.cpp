/*
 * Forwards a handle held by the game to a slot of the current AdsSystem and passes the slot's
 * events back through Raise; calls made after construction go through System() first.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdsSystem.h"

namespace velkor {

InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {
    AdsSystem& ads = AdsSystem::Current();
    generation_ = ads.generation();
    slot_ = ads.CreateSlot(AdFormat::Interstitial, unitId_, [this](const AdEvent& e) { Deliver(e); });
}

InterstitialAd::~InterstitialAd() {
    Destroy();
}

AdsSystem* InterstitialAd::System() const {
    // Slot 0 means destroyed. A differing generation means the service that issued the slot has
    // been replaced, so the same number could name another handle's slot.
    if (slot_ == 0) return nullptr;
    AdsSystem* ads = AdsSystem::Find();
    return ads && ads->generation() == generation_ ? ads : nullptr;
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    if (AdsSystem* ads = System()) ads->Load(slot_);
}

bool InterstitialAd::IsLoaded() const {
    AdsSystem* ads = System();
    return ads && ads->IsLoaded(slot_);
}

void InterstitialAd::Show() {
    if (AdsSystem* ads = System()) ads->Show(slot_);
}

void InterstitialAd::Destroy() {
    if (AdsSystem* ads = System()) ads->DestroySlot(slot_);
    slot_ = 0;
}

void InterstitialAd::Deliver(const AdEvent& e) {
    Raise(e);  // an interstitial earns nothing: a Rewarded event has no notification here
}

}  // namespace velkor
