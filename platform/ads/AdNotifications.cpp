/*
 * Turns one queued advert event into a call of the matching notification, passing the message
 * along for the two failures.
 */
#include "platform/ads/AdNotifications.h"

namespace velkor {

bool AdNotifications::Raise(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            OnAdLoaded.Invoke();
            return true;
        case AdEventKind::FailedToLoad:
            OnAdFailedToLoad.Invoke(e.message);
            return true;
        case AdEventKind::Opened:
            OnAdOpening.Invoke();
            return true;
        case AdEventKind::FailedToShow:
            OnAdFailedToShow.Invoke(e.message);
            return true;
        case AdEventKind::Rewarded:
            return false;
        case AdEventKind::Closed:
            OnAdClosed.Invoke();
            return true;
    }
    // Reached only by a kind outside the enumerators; it too is reported as not raised.
    return false;
}

}  // namespace velkor
