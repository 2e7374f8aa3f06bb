/*
 * Keeps the game's advert slots, the one advert on screen and the queue of events on their way to
 * the listeners. Load passes a request to the network; PresentStep moves the clocks and collects
 * answers into queued_, and the next InputStep applies them to the slots and calls the listeners.
 * Show and the close calls change state at once but report through the same queue. An event whose
 * slot is gone by then is dropped.
 */
#include "platform/ads/AdsSystem.h"

#include <utility>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace velkor {

namespace {
// With one service at a time, the first gets 1, its destructor moves the counter to 2 and the next
// gets 3, so a saved 1 matches neither.
std::uint64_t gGeneration = 0;
}  // namespace

AdsSystem::AdsSystem(std::unique_ptr<AdNetwork> network, AdConfig config)
    : network_(std::move(network)), config_(std::move(config)), generation_(++gGeneration) {}

AdsSystem::~AdsSystem() {
    // Goes before the counter moves and while slots_ and network_ still exist, since the object
    // was built on a reference to this service.
    rewarded_.reset();
    ++gGeneration;
}

RewardedVideoAd& AdsSystem::rewardedVideo() {
    if (!rewarded_) rewarded_ = std::make_unique<RewardedVideoAd>(*this);
    return *rewarded_;
}

std::uint64_t AdsSystem::Generation() {
    return gGeneration;
}

AdsSystem& AdsSystem::Current() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<AdsSystem>()) return *s;
    AdConfig config;
    std::string error;
    if (!AdConfig::Load(config, &error)) {
        Debug::LogOnce(LogLevel::Error, "Ads: " + error + " (the house network runs on its defaults)");
        config = AdConfig{};
    }
    const AdClock clock = Application::isHeadless ? AdClock::Stepped : AdClock::Wall;
    // The network gets its own copy here; config is moved from on the next line, so the two must
    // stay in this order.
    auto network = std::make_unique<HouseAdNetwork>(config, clock);
    auto created = std::make_unique<AdsSystem>(std::move(network), std::move(config));
    AdsSystem* raw = created.get();
    rt.AdoptSystem(std::move(created));
    return *raw;
}

AdsSystem* AdsSystem::Find() {
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().GetSystem<AdsSystem>();
}

void AdsSystem::Initialize(const std::string& appId) {
    network_->Initialize(appId);
    initialized_ = true;
    Debug::Log("Ads: initialised for " + appId);
}

AdSlot AdsSystem::CreateSlot(AdFormat format, std::string unitId, Listener listener) {
    // Ids count up from 1 and are not reused after DestroySlot, so a late event cannot reach a
    // newer slot.
    const AdSlot id = nextSlot_++;
    slots_[id] = Slot{format, std::move(unitId), SlotState::Idle, 0, std::move(listener)};
    return id;
}

void AdsSystem::DestroySlot(AdSlot slot) {
    if (slots_.erase(slot) == 0) return;
    network_->Cancel(slot);
    // Cancel clears the network's side; this clears answers already collected. Events that
    // InputStep is busy delivering are in neither place and are caught by its own look-up.
    std::erase_if(queued_, [slot](const AdEvent& e) { return e.slot == slot; });
    if (shown_ && shown_->slot == slot) shown_.reset();
}

void AdsSystem::SetUnit(AdSlot slot, std::string unitId) {
    if (auto it = slots_.find(slot); it != slots_.end()) it->second.unit = std::move(unitId);
}

void AdsSystem::Load(AdSlot slot) {
    auto it = slots_.find(slot);
    if (it == slots_.end() || it->second.state != SlotState::Idle) return;
    it->second.state = SlotState::Loading;
    network_->RequestLoad(slot, it->second.format, it->second.unit);
}

bool AdsSystem::IsLoaded(AdSlot slot) const {
    return State(slot) == SlotState::Loaded;
}

AdsSystem::SlotState AdsSystem::State(AdSlot slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? SlotState::Idle : it->second.state;
}

namespace {

// Events are built field by field: at -O3, GCC 12 takes the empty strings of a braced temporary
// AdEvent for uninitialised ones (a false -Wmaybe-uninitialized that -Werror turns into a failed
// release build).
AdEvent MakeEvent(AdEventKind kind, AdSlot slot) {
    AdEvent e;
    e.kind = kind;
    e.slot = slot;
    return e;
}

}  // namespace

bool AdsSystem::Show(AdSlot slot) {
    auto it = slots_.find(slot);
    if (it == slots_.end() || it->second.state != SlotState::Loaded || shown_) return false;
    // Tested after the guards, so a Show that would have done nothing does not use up the forced
    // failure. The slot stays Loaded and can be shown again.
    if (failNextShow_) {
        failNextShow_ = false;
        AdEvent failed = MakeEvent(AdEventKind::FailedToShow, slot);
        failed.message = "the advert could not be shown";
        Queue(std::move(failed));
        return false;
    }
    it->second.state = SlotState::Showing;
    shown_ = Shown{slot, it->second.format, it->second.unit, it->second.creative, 0.0};
    AdEvent opened = MakeEvent(AdEventKind::Opened, slot);
    opened.creative = it->second.creative;
    Queue(std::move(opened));
    return true;
}

bool AdsSystem::CanClose() const {
    return shown_ && shown_->elapsed >= config_.minCloseSeconds;
}

bool AdsSystem::Close() {
    if (!CanClose()) return false;
    CloseShown(shown_->format == AdFormat::RewardedVideo && shown_->elapsed >= config_.videoSeconds);
    return true;
}

bool AdsSystem::Complete() {
    if (!shown_) return false;
    shown_->elapsed = std::max(shown_->elapsed, config_.videoSeconds);
    CloseShown(shown_->format == AdFormat::RewardedVideo);
    return true;
}

bool AdsSystem::CloseNow() {
    if (!shown_) return false;
    // Skips the minimum time but not the watch rule: with videoSeconds 8, a rewarded video cut at
    // 5 sends only Closed, one cut at 9 sends Rewarded first.
    CloseShown(shown_->format == AdFormat::RewardedVideo && shown_->elapsed >= config_.videoSeconds);
    return true;
}

void AdsSystem::CloseShown(bool watched) {
    // Copied because the reset below destroys the record. The slot turns Idle before Closed is
    // delivered, so a listener can call Load from that notification.
    const AdSlot slot = shown_->slot;
    shown_.reset();
    if (auto it = slots_.find(slot); it != slots_.end()) it->second.state = SlotState::Idle;
    if (watched) {
        AdEvent rewarded = MakeEvent(AdEventKind::Rewarded, slot);
        rewarded.reward = config_.reward;
        Queue(std::move(rewarded));
    }
    Queue(MakeEvent(AdEventKind::Closed, slot));
}

void AdsSystem::Force(AdAnswer answer) {
    if (answer == AdAnswer::FailToShow)
        failNextShow_ = true;
    else
        network_->ForceNextLoad(answer);
}

void AdsSystem::Queue(AdEvent e) {
    queued_.push_back(std::move(e));
}

void AdsSystem::InputStep() {
    std::vector<AdEvent> due;
    // Emptying queued_ first means that whatever a listener causes, such as a Show, waits for the
    // next step and cannot disturb this loop.
    due.swap(queued_);
    for (const AdEvent& e : due) {
        // A listener may destroy or create slots: look each one up afresh.
        auto it = slots_.find(e.slot);
        if (it == slots_.end()) continue;
        if (e.kind == AdEventKind::Loaded) {
            // An answer counts only for a slot still waiting. The new state is set before the
            // listener runs, so after a failure it may call Load again.
            if (it->second.state != SlotState::Loading) continue;
            it->second.state = SlotState::Loaded;
            it->second.creative = e.creative;
        } else if (e.kind == AdEventKind::FailedToLoad) {
            if (it->second.state != SlotState::Loading) continue;
            it->second.state = SlotState::Idle;
        }
        Listener listener = it->second.listener;  // a copy: the listener may destroy its slot
        if (listener) listener(e);
    }
}

void AdsSystem::PresentStep() {
    if (shown_) shown_->elapsed += Time::unscaledDeltaTime;
    // Must precede TakeAnswers: on the stepped clock, answers that fall due in this frame are then
    // collected in it and delivered by the next InputStep.
    network_->Advance(Time::unscaledDeltaTime);
    for (AdEvent& e : network_->TakeAnswers())
        if (slots_.count(e.slot)) queued_.push_back(std::move(e));
}

Json AdsSystem::StateJson() const {
    Json slots = Json::array();
    for (const auto& [id, s] : slots_) {
        slots.push_back({{"slot", id},
                         {"format", ValueTraits<AdFormat>::ToJson(s.format)},
                         {"unit", s.unit},
                         {"state", ValueTraits<SlotState>::ToJson(s.state)}});
    }
    Json shown = nullptr;
    if (shown_) {
        shown = {{"slot", shown_->slot},
                 {"format", ValueTraits<AdFormat>::ToJson(shown_->format)},
                 {"creative", shown_->creative},
                 {"elapsed", shown_->elapsed},
                 {"canClose", CanClose()}};
    }
    // The queued count covers events not yet delivered, so a slot can read Loading here while its
    // Loaded event already waits.
    return {{"cmd", "ads"}, {"slots", slots}, {"shown", shown}, {"queued", queued_.size()}};
}

}  // namespace velkor
