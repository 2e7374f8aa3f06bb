/*
 * Keeps adverts loaded and turns their notifications into game effects. Awake settles which
 * controller is the owner and initializes the service; Start then makes the first requests and
 * attaches the video handlers. Interstitials are owned objects, replaced by a fresh one after each
 * close, while the rewarded video is a shared object that is only reloaded. That difference
 * decides the cleanup: interstitials are destroyed with the controller, but the video's handlers
 * have to be removed by hand.
 */
#include "game/ads/GoogleMobileAdsController.h"

#include <sstream>

#include "game/player/Player.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "game/ui/UIManager.h"
#include "platform/ads/AdsSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"

using namespace velkor;
using VelkorProject::GameManager;
using VelkorProject::UIManager;

void GoogleMobileAdsController::Reflect(TypeBuilder<GoogleMobileAdsController>& t) {
    t.Static("instance", &GoogleMobileAdsController::instance, false)
        .Method("IsInterstitialAdReady", &GoogleMobileAdsController::IsInterstitialAdReady)
        .Method("ShowInterstitialAd", &GoogleMobileAdsController::ShowInterstitialAd)
        .Method("IsRewardedVideoReady", &GoogleMobileAdsController::IsRewardedVideoReady)
        .Method("UserChoseToWatchAd", &GoogleMobileAdsController::UserChoseToWatchAd)
        .Method("HandleInterstitialAdClosed", &GoogleMobileAdsController::HandleInterstitialAdClosed)
        .Method("HandleInterstitialDeathAdClosed",
                &GoogleMobileAdsController::HandleInterstitialDeathAdClosed)
        .Method("HandleRewardedAdClosed", &GoogleMobileAdsController::HandleRewardedAdClosed);
}

void GoogleMobileAdsController::Awake() {
    // Destroying the copy doesn't stop this call, hence the return. owner_ stays false on a copy,
    // which makes its Start and OnDestroy do nothing, so it can't disturb the first controller's
    // adverts.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    owner_ = true;
    DontDestroyOnLoad(gameObject());
    AdsSystem& ads = AdsSystem::Current();
    ads.Initialize(ads.config().appId);
}

void GoogleMobileAdsController::Start() {
    if (!owner_) return;
    RequestInterstitial();
    RequestInterstitialDeath();
    // The video's handlers are attached once, here; later reloads only load a new video.
    rewardedAd = &RewardedVideoAd::Instance();
    // The trailing this is a tag, not part of the handler: OnDestroy passes the same pointer to
    // Remove to find these two handlers again.
    rewardedAd->OnAdRewarded.Add([this](const AdReward& r) { HandleUserEarnedReward(r); }, this);
    rewardedAd->OnAdClosed.Add([this] { HandleRewardedAdClosed(); }, this);
    RequestRewardedVideo();
    // Both pointers name one object, so the handlers attached above serve either of them.
    levelRewardedAd = rewardedAd;
    levelRewardedAd->LoadAd(AdRequest{}, AdsSystem::Current().config().rewardedVideoUnit);
}

void GoogleMobileAdsController::OnDestroy() {
    if (!owner_) return;
    if (rewardedAd) {
        // The handlers capture this. Left on the shared video object, they would call into a
        // destroyed controller at the next notification.
        rewardedAd->OnAdRewarded.Remove(static_cast<const void*>(this));
        rewardedAd->OnAdClosed.Remove(static_cast<const void*>(this));
    }
    interstitial.reset();
    interstitialDeath.reset();
    rewardedAd = levelRewardedAd = nullptr;
    // Clearing the pointer lets a controller created later pass the check in Awake and take over.
    if (instance == this) instance = nullptr;
}

void GoogleMobileAdsController::RequestInterstitial() {
    // The assignment destroys whatever the slot still holds, so a close handler must move the old
    // advert out before calling this. The new object starts without handlers, which is why one is
    // added on each request, before loading starts.
    interstitial = std::make_unique<InterstitialAd>(AdsSystem::Current().config().reviveInterstitialUnit);
    interstitial->OnAdClosed.Add([this] { HandleInterstitialAdClosed(); });
    interstitial->LoadAd(AdRequest{});
}

void GoogleMobileAdsController::RequestInterstitialDeath() {
    interstitialDeath = std::make_unique<InterstitialAd>(AdsSystem::Current().config().deathInterstitialUnit);
    interstitialDeath->OnAdClosed.Add([this] { HandleInterstitialDeathAdClosed(); });
    interstitialDeath->LoadAd(AdRequest{});
}

void GoogleMobileAdsController::RequestRewardedVideo() {
    // rewardedAd is null until Start has run; a request before that does nothing.
    if (rewardedAd) rewardedAd->LoadAd(AdRequest{}, AdsSystem::Current().config().rewardedVideoUnit);
}

bool GoogleMobileAdsController::IsInterstitialAdReady() const {
    return interstitial && interstitial->IsLoaded();
}

void GoogleMobileAdsController::ShowInterstitialAd() {
    // With no loaded advert nothing is shown, so no close follows and the hero is not revived from
    // here.
    if (IsInterstitialAdReady()) interstitial->Show();
}

bool GoogleMobileAdsController::IsRewardedVideoReady() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

void GoogleMobileAdsController::UserChoseToWatchAd() {
    if (UIManager::instance && UIManager::instance->videoAd) UIManager::instance->videoAd->SetActive(false);
    if (IsRewardedVideoReady()) rewardedAd->Show();
}

void GoogleMobileAdsController::HandleInterstitialAdClosed() {
    Debug::Log("HandleAdClosed event received");
    // The handle is replaced from inside its own notification: keep it alive until the call returns.
    std::unique_ptr<InterstitialAd> closed = std::move(interstitial);
    if (closed) closed->Destroy();
    RequestInterstitial();
    if (VelkorProject::Player::instance) VelkorProject::Player::instance->Revive();
    if (GameManager::instance) GameManager::instance->StartGame();
    // The empty callback exists only for its capture, which holds the old advert until the end of
    // the frame. The shared_ptr makes the lambda copyable, which one holding a unique_ptr is not.
    Runtime::Current().AtEndOfFrame([keep = std::shared_ptr<InterstitialAd>(std::move(closed))] {});
}

void GoogleMobileAdsController::HandleInterstitialDeathAdClosed() {
    Debug::Log("HandleAdClosed event received");
    // Same handover as in HandleInterstitialAdClosed, but for the other slot and without reviving
    // the hero or restarting the run.
    std::unique_ptr<InterstitialAd> closed = std::move(interstitialDeath);
    if (closed) closed->Destroy();
    RequestInterstitialDeath();
    Runtime::Current().AtEndOfFrame([keep = std::shared_ptr<InterstitialAd>(std::move(closed))] {});
}

void GoogleMobileAdsController::HandleUserEarnedReward(const AdReward& reward) {
    std::ostringstream amount;
    amount << reward.amount;
    Debug::Log("HandleRewardedAdRewarded event received for " + amount.str() + " " + reward.type);
    // The reported amount goes only to the log: with 45 saved and a reported 10, the new count is
    // 65. The count is saved before RefreshRudra is called, and the credit stands even when there
    // is no UIManager.
    VelkorProject::SavedKeys::RudraCount.SetInt(VelkorProject::SavedKeys::RudraCount.GetInt() +
                                                kRudraPerVideo);
    if (UIManager::instance) UIManager::instance->RefreshRudra();
}

void GoogleMobileAdsController::HandleRewardedAdClosed() {
    // Credits nothing itself, since Rudra is added only in HandleUserEarnedReward. The handlers
    // stay attached to the shared object, so a reload is enough.
    RequestRewardedVideo();
}
