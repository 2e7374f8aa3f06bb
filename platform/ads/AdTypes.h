#pragma once
// The words the advert service and its networks share: the two advert formats, what a network
// answers, the reward a finished video carries, and one notification as it is queued for the game
// thread.

#include <cstdint>
#include <string>

#include "platform/core/Value.h"

namespace velkor {

enum class AdFormat { Interstitial, RewardedVideo };

// The answers automation can force on the network (`ads next ...`): the next load is filled, the
// next load finds no advert, the next show fails.
enum class AdAnswer { Ready, NoFill, FailToShow };

struct AdReward {
    std::string type;
    double amount = 0.0;
};

enum class AdEventKind { Loaded, FailedToLoad, Opened, FailedToShow, Rewarded, Closed };

// A slot is one advert object of the game (an interstitial, or the rewarded video); 0 is none.
using AdSlot = std::uint32_t;

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    AdSlot slot = 0;
    // Which house advert a Loaded answer filled the slot with.
    int creative = 0;
    AdReward reward;      // Rewarded only
    std::string message;  // why, for FailedToLoad and FailedToShow
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::AdFormat, "Interstitial", "RewardedVideo");
VELKOR_ENUM_NAMES(velkor::AdAnswer, "Ready", "NoFill", "FailToShow");
VELKOR_ENUM_NAMES(velkor::AdEventKind, "Loaded", "FailedToLoad", "Opened", "FailedToShow", "Rewarded",
                  "Closed");
