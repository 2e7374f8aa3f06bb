#pragma once
// The click of a widget whose bindings cannot name the scene's SoundManager (a screen kept in its
// own prefab file): a click on the button or toggle of the same object plays the button-click sound
// while that widget is interactable. Put it before the widget on the object, so that it hears the
// click before the widget's own reaction can grey the widget out.

#include "platform/core/Reflection.h"
#include "platform/ui/PointerHandlers.h"

namespace VelkorProject {

class ButtonClickSound : public velkor::Component, public velkor::IPointerClickHandler {
   public:
    static void Reflect(velkor::TypeBuilder<ButtonClickSound>& t);

    void OnPointerClick(velkor::PointerEventData& eventData) override;
};

}  // namespace VelkorProject
