#pragma once
// The rating prompt. It sits on the game-over screen, so every enable counts a game over
// (gameOverCount, from 0 at each start of the application, never saved); the eleventh shows
// ratePanel unless the player has rated ("Rated" = "true"), and the count starts again.
// Rate() stores "true" for good and opens the store page; Later() stores "false" and the prompt
// comes back eleven game overs on.

#include "platform/core/Reflection.h"

class RatePopup : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<RatePopup>& t);

    static constexpr int kPromptEvery = 11;
    static inline int gameOverCount = 0;

    velkor::Ref<velkor::GameObject> ratePanel;

    void Rate();
    void Later();

    void OnEnable() override;
};
