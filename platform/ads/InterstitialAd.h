#pragma once
// A full-screen advert for one ad unit, as the game holds it: load, is-loaded, show, destroy, and
// its notifications. It is a handle on a slot of the current runtime's AdsSystem; every
// notification runs on the game thread in the frame after it happened (AdsSystem).
//
// Destroy (or the destructor) ends the slot: nothing queued for it is delivered afterwards. A handle
// that outlives its runtime's service turns inert.

#include <string>

#include "platform/ads/AdNotifications.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"

namespace velkor {

class AdsSystem;

class InterstitialAd : public AdNotifications {
   public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    [[nodiscard]] bool IsLoaded() const;
    void Show();
    void Destroy();

    [[nodiscard]] const std::string& unitId() const { return unitId_; }


   private:
    [[nodiscard]] AdsSystem* System() const;
    void Deliver(const AdEvent& e);

    std::string unitId_;
    AdSlot slot_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace velkor
