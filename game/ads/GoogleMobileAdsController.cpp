#include "game/ads/GoogleMobileAdsController.h"

#include "platform/core/Runtime.h"

using namespace velkor;

void GoogleMobileAdsController::Reflect(TypeBuilder<GoogleMobileAdsController>& t) {
    t.Static("instance", &GoogleMobileAdsController::instance, false);
}

void GoogleMobileAdsController::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void GoogleMobileAdsController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
