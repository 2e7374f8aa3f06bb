#include "platform/ads/RewardedVideoAd.h"

#include "platform/ads/AdsSystem.h"

namespace velkor {

RewardedVideoAd& RewardedVideoAd::Instance() {
    return AdsSystem::Current().rewardedVideo();
}

RewardedVideoAd::RewardedVideoAd(AdsSystem& ads) : ads_(ads) {
    slot_ = ads_.CreateSlot(AdFormat::RewardedVideo, std::string(), [this](const AdEvent& e) { Deliver(e); });
}

void RewardedVideoAd::LoadAd(const AdRequest& /*request*/, const std::string& unitId) {
    ads_.SetUnit(slot_, unitId);
    ads_.Load(slot_);
}

bool RewardedVideoAd::IsLoaded() const {
    return ads_.IsLoaded(slot_);
}

void RewardedVideoAd::Show() {
    ads_.Show(slot_);
}

void RewardedVideoAd::Deliver(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            OnAdLoaded.Invoke();
            break;
        case AdEventKind::FailedToLoad:
            OnAdFailedToLoad.Invoke(e.message);
            break;
        case AdEventKind::Opened:
            OnAdOpening.Invoke();
            break;
        case AdEventKind::FailedToShow:
            OnAdFailedToShow.Invoke(e.message);
            break;
        case AdEventKind::Rewarded:
            OnAdRewarded.Invoke(e.reward);
            break;
        case AdEventKind::Closed:
            OnAdClosed.Invoke();
            break;
    }
}

}  // namespace velkor
