#pragma once
// The house advert on screen: while the advert service shows an advert, a full-screen panel with the
// picture of another map or mode, a countdown and, once the advert may be closed, a close button.
// The game holds still beneath it (time scale 0, as a phone's game does while an advert covers
// it) and goes on at the time scale it had when the advert closes. It lives with the advert
// controller, across every scene load.
//
// Countdown: an interstitial counts down to its close button; a rewarded video counts down to its
// end ("Video ends in 5") and then says the reward was earned.

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class AdOverlay : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<AdOverlay>& t);

    velkor::Ref<velkor::GameObject> panel;
    // One picture per house advert; the creative the network filled the advert with picks one.
    std::vector<velkor::Ref<velkor::GameObject>> creatives;
    velkor::Ref<velkor::Text> headingText;
    velkor::Ref<velkor::Text> countdownText;
    velkor::Ref<velkor::GameObject> closeButton;

    // The close button: closes the advert once it may be closed.
    void Close();

    [[nodiscard]] bool showing() const { return showing_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

   private:
    void Open();
    void Hide();

    bool showing_ = false;
    float timeScaleBefore_ = 1.0f;
};
