/*
 * Drives a single slot, made in the constructor, whose ad unit is set anew at each load and whose
 * events are split between the reward event and the shared notifications.
 */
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
    // SetUnit has to come before Load, which is given just the slot.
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
    if (e.kind == AdEventKind::Rewarded)
        OnAdRewarded.Invoke(e.reward);
    else
        Raise(e);
}

}  // namespace velkor
