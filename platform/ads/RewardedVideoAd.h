#pragma once
// The one rewarded-video object of the application (Instance()), as the advert SDKs of phones offer
// it: load with a request and an ad unit, is-loaded, show, and its notifications. OnAdRewarded runs
// when a shown video was watched to its end, before OnAdClosed; a video closed early sends only
// OnAdClosed. Notifications run on the game thread in the frame after they happened (AdsSystem).
//
// Subscribers add themselves with an owner and remove themselves when they go (Event::Remove).

#include <cstdint>
#include <string>

#include "platform/ads/AdNotifications.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

namespace velkor {

class AdsSystem;

class RewardedVideoAd : public AdNotifications {
   public:
    // The current runtime's object, created with its AdsSystem on first use.
    static RewardedVideoAd& Instance();

    void LoadAd(const AdRequest& request, const std::string& unitId);
    [[nodiscard]] bool IsLoaded() const;
    void Show();

    Event<const AdReward&> OnAdRewarded;

    explicit RewardedVideoAd(AdsSystem& ads);
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

   private:
    void Deliver(const AdEvent& e);

    AdsSystem& ads_;
    AdSlot slot_ = 0;
};

}  // namespace velkor
