#pragma once
// The advert controller's object, one for the whole application: the first one created survives
// every scene load and is `instance`; a copy in a later scene removes itself at creation. It holds
// no adverts yet; the interstitial and rewarded video are to live here.

#include "platform/core/Reflection.h"

class GoogleMobileAdsController : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<GoogleMobileAdsController>& t);

    static inline GoogleMobileAdsController* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
