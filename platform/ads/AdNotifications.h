#pragma once
// The notifications every advert object sends (an interstitial and the rewarded video alike), and
// the one place an AdEvent becomes the matching notification. What only one kind sends (the rewarded
// video's OnAdRewarded) stays with that kind.

#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

namespace velkor {

struct AdNotifications {
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<const std::string&> OnAdFailedToShow;
    Event<> OnAdClosed;

    // Raises the notification for e; false for a Rewarded event, which is the caller's to handle.
    bool Raise(const AdEvent& e);
};

}  // namespace velkor
