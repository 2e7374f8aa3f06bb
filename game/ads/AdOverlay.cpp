/*
 * Polls the advert service in Update and makes the panel follow it. Update compares what the
 * service shows with showing_, calls Open or Hide only when the two differ, then refreshes
 * picture, texts and button while an advert is up. Close only asks the service; the panel goes
 * down in a later Update that finds nothing shown.
 */
#include "game/ads/AdOverlay.h"

#include <cmath>

#include "platform/ads/AdsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace velkor;

void AdOverlay::Reflect(TypeBuilder<AdOverlay>& t) {
    t.Field("panel", &AdOverlay::panel)
        .Field("creatives", &AdOverlay::creatives)
        .Field("headingText", &AdOverlay::headingText)
        .Field("countdownText", &AdOverlay::countdownText)
        .Field("closeButton", &AdOverlay::closeButton)
        .Property("showing", &AdOverlay::showing)
        .Method("Close", &AdOverlay::Close);
}

void AdOverlay::Awake() {
    if (panel) panel->SetActive(false);
}

void AdOverlay::OnDestroy() {
    // Hide can't run after this, so without the restore the game would stay at time scale 0.
    if (showing_) Time::timeScale = timeScaleBefore_;
}

void AdOverlay::Close() {
    if (AdsSystem* ads = AdsSystem::Find()) ads->Close();
}

void AdOverlay::Update() {
    AdsSystem* ads = AdsSystem::Find();
    const auto* shown = ads && ads->shown() ? &*ads->shown() : nullptr;
    if (!shown) {
        if (showing_) Hide();
        return;
    }
    if (!showing_) Open();
    const AdConfig& config = ads->config();
    const bool video = shown->format == AdFormat::RewardedVideo;
    // The creative number wraps: with 3 pictures, creative 4 shows index 1. An empty list skips
    // the loop, so the modulo never divides by zero.
    for (size_t i = 0; i < creatives.size(); ++i)
        if (creatives[i])
            creatives[i]->SetActive(static_cast<int>(i) ==
                                    shown->creative % static_cast<int>(creatives.size()));
    if (headingText) headingText->set_text(video ? "Rewarded video" : "Advert");
    if (countdownText) {
        const double until = video ? config.videoSeconds : config.minCloseSeconds;
        // Rounds up, so 4.2 seconds left reads 5 and 0 comes only once the time is up.
        const int left = static_cast<int>(std::ceil(until - shown->elapsed));
        std::string line;
        if (left > 0)
            line = (video ? "Video ends in " : "Close in ") + std::to_string(left);
        else
            line = video ? "Reward earned" : "";
        countdownText->set_text(line);
    }
    if (closeButton) closeButton->SetActive(ads->CanClose());
}

void AdOverlay::Open() {
    showing_ = true;
    // Must be read before the 0 below overwrites it.
    timeScaleBefore_ = Time::timeScale;
    Time::timeScale = 0.0f;
    if (panel) panel->SetActive(true);
}

void AdOverlay::Hide() {
    showing_ = false;
    Time::timeScale = timeScaleBefore_;
    if (panel) panel->SetActive(false);
}
