#pragma once
// What the house advert network is told at start-up, from assets/config/ads.json:
//
//   { "appId": "...",
//     "units": { "reviveInterstitial": "...", "deathInterstitial": "...", "rewardedVideo": "..." },
//     "latencySeconds": 2.0,   // from a load request to its answer, >= 0
//     "fillRate": 0.9,         // chance a load is filled, 0..1
//     "minCloseSeconds": 3.0,  // a shown advert can be closed after this long, >= 0
//     "videoSeconds": 8.0,     // a rewarded video counts as watched after this long, >= minCloseSeconds
//     "reward": { "type": "Rudra", "amount": 20 },
//     "creatives": 2,          // how many house adverts there are to pick from, >= 1
//     "seed": 1 }              // the network's own random draws (fill, creative)
//
// Every key is optional; an unknown key, a value of the wrong type or out of range fails the whole
// file with file:line:column and nothing of it is used.

#include <cstdint>
#include <string>

#include "platform/ads/AdTypes.h"

namespace velkor {

struct AdConfig {
    std::string appId = "house-app";
    std::string reviveInterstitialUnit = "house-revive";
    std::string deathInterstitialUnit = "house-death";
    std::string rewardedVideoUnit = "house-rewarded";
    double latencySeconds = 2.0;
    double fillRate = 1.0;
    double minCloseSeconds = 3.0;
    double videoSeconds = 8.0;
    AdReward reward{"Rudra", 20.0};
    int creatives = 2;
    std::uint32_t seed = 1;

    static constexpr const char* kAsset = "config/ads.json";

    // Parses a file's text; false and `error` set (nothing changed) when it is broken.
    static bool Parse(const std::string& text, const std::string& label, AdConfig& out, std::string* error);
    // Reads kAsset under the asset root. No file gives the defaults above.
    static bool Load(AdConfig& out, std::string* error);
};

}  // namespace velkor
