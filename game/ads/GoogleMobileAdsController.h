#pragma once
// The game's one contact with the advert service, one for the whole application: the first one
// created survives every scene load and is `instance`; a copy in a later scene removes itself at
// creation (the first keeps its adverts, loaded or loading).
//
// It holds four slots, requested when it first becomes active:
//   - interstitial: the revive advert. The revive offer at game over exists only while it is loaded;
//     its close (watched or closed early) revives the hero and restarts the run through StartGame,
//     and a new one is requested at once;
//   - interstitialDeath: the after-death advert, loaded and reloaded after a close, never shown;
//   - rewardedAd and levelRewardedAd: both the application's one rewarded-video object. Every
//     watched video credits 20 Rudra, whatever amount the network reports; a video closed early
//     credits nothing; after every close the next video is requested.
//
// The service delivers every notification on the game thread, in the frame after it happened, so
// the handlers call straight into the run, the hero and the store.

#include <memory>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Reflection.h"

class GoogleMobileAdsController : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<GoogleMobileAdsController>& t);

    static inline GoogleMobileAdsController* instance = nullptr;

    // Rudra credited for one watched video.
    static constexpr int kRudraPerVideo = 20;

    std::unique_ptr<velkor::InterstitialAd> interstitial;
    std::unique_ptr<velkor::InterstitialAd> interstitialDeath;
    velkor::RewardedVideoAd* rewardedAd = nullptr;
    velkor::RewardedVideoAd* levelRewardedAd = nullptr;

    [[nodiscard]] bool IsInterstitialAdReady() const;
    void ShowInterstitialAd();
    [[nodiscard]] bool IsRewardedVideoReady() const;
    // Hides the home screen's video button, then shows a loaded video.
    void UserChoseToWatchAd();

    void HandleInterstitialAdClosed();
    void HandleInterstitialDeathAdClosed();
    void HandleUserEarnedReward(const velkor::AdReward& reward);
    void HandleRewardedAdClosed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

   private:
    void RequestInterstitial();
    void RequestInterstitialDeath();
    void RequestRewardedVideo();

    // Set only on the controller that became `instance`; a copy that removes itself touches nothing.
    bool owner_ = false;
};
