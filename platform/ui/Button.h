#pragma once
// A button: a click (press and release over it) while it is interactable invokes onClick. A
// non-interactable button still takes the click, so nothing beneath it reacts, but does nothing.

#include "platform/core/Reflection.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace velkor {

using ButtonClickedEvent = UiEvent<>;

class Button : public Selectable, public IPointerClickHandler {
   public:
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Acts as a click would (nothing when not interactable or not active).
    void Press();

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace velkor
