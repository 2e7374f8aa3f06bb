#pragma once
// A click sound for any clickable object: a pointer click on its object plays the scene sound
// player's button click (nothing in a scene without one).

#include "platform/core/Reflection.h"
#include "platform/ui/PointerHandlers.h"

class ButtonClickSound : public velkor::Component, public velkor::IPointerClickHandler {
   public:
    static void Reflect(velkor::TypeBuilder<ButtonClickSound>& t);

    void OnPointerClick(velkor::PointerEventData& eventData) override;
};
