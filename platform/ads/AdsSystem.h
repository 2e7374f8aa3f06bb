#pragma once
// The advert service of a runtime: the advert objects of the game (slots), the one advert on screen,
// and the hand-over of every notification to the game thread.
//
// Delivery: whatever happens during frame N (a network's answer, an advert opened, closed or
// rewarded, a show that failed) is queued, and the queue is delivered in the input step of frame
// N + 1, on the game thread, in the order it arrived. A slot's loaded state changes at delivery, so
// IsLoaded turns true in the same frame as its Loaded notification runs.
//
// Slot lifecycle: Idle -> Loading (Load) -> Loaded (answer) or Idle (no fill) -> Showing (Show) ->
// Idle (Close). Load while Loading or Loaded does nothing; Show of a slot that is not Loaded, or
// while another advert is on screen, does nothing and returns false. A forced show failure (Force
// FailToShow) makes the next Show send FailedToShow and leaves the advert loaded.
//
// The shown advert's time runs on the unscaled frame clock (the game pauses itself under it). It may
// be closed once minCloseSeconds have passed; a rewarded video closed after videoSeconds sends
// Rewarded before Closed, one closed earlier only Closed.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Value.h"

namespace velkor {

class RewardedVideoAd;

class AdsSystem final : public FrameSystem {
   public:
    using Listener = std::function<void(const AdEvent&)>;

    enum class SlotState { Idle, Loading, Loaded, Showing };

    struct Shown {
        AdSlot slot = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        int creative = 0;
        double elapsed = 0.0;  // seconds of unscaled frame time since it opened
    };

    AdsSystem(std::unique_ptr<AdNetwork> network, AdConfig config);
    ~AdsSystem() override;
    AdsSystem(const AdsSystem&) = delete;
    AdsSystem& operator=(const AdsSystem&) = delete;

    // The current runtime's service, created on first use with the house network and
    // assets/config/ads.json (a broken file is logged once and the defaults are used); its clock is
    // stepped when the application runs headless.
    static AdsSystem& Current();
    [[nodiscard]] static AdsSystem* Find();

    [[nodiscard]] const AdConfig& config() const { return config_; }
    [[nodiscard]] AdNetwork& network() { return *network_; }

    void Initialize(const std::string& appId);
    [[nodiscard]] bool initialized() const { return initialized_; }

    AdSlot CreateSlot(AdFormat format, std::string unitId, Listener listener);
    // Drops the slot and whatever is queued for it; a shown advert of it leaves the screen silently.
    void DestroySlot(AdSlot slot);
    void SetUnit(AdSlot slot, std::string unitId);
    void Load(AdSlot slot);
    [[nodiscard]] bool IsLoaded(AdSlot slot) const;
    [[nodiscard]] SlotState State(AdSlot slot) const;
    bool Show(AdSlot slot);

    [[nodiscard]] const std::optional<Shown>& shown() const { return shown_; }
    [[nodiscard]] bool CanClose() const;
    // The player's close button: nothing before CanClose().
    bool Close();
    // Automation: the shown advert runs to its end (a video is watched) and closes.
    bool Complete();
    // Automation: closes the shown advert now, however long it has run (a video is not watched).
    bool CloseNow();

    void Force(AdAnswer answer);

    // The application's one rewarded-video object, made with the service.
    [[nodiscard]] RewardedVideoAd& rewardedVideo();

    // {"cmd": "ads", slots: [...], shown: {...} | null} for the `ads` command.
    [[nodiscard]] Json StateJson() const;

    void InputStep() override;
    void PresentStep() override;

    // Bumped by every service created and destroyed, so a handle can tell its service is gone.
    [[nodiscard]] static std::uint64_t Generation();
    [[nodiscard]] std::uint64_t generation() const { return generation_; }

   private:
    struct Slot {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        SlotState state = SlotState::Idle;
        int creative = 0;
        Listener listener;
    };
    void Queue(AdEvent e);
    void CloseShown(bool watched);

    std::unique_ptr<AdNetwork> network_;
    AdConfig config_;
    bool initialized_ = false;
    AdSlot nextSlot_ = 1;
    std::map<AdSlot, Slot> slots_;
    std::optional<Shown> shown_;
    std::vector<AdEvent> queued_;
    bool failNextShow_ = false;
    std::uint64_t generation_ = 0;
    std::unique_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::AdsSystem::SlotState, "Idle", "Loading", "Loaded", "Showing");
