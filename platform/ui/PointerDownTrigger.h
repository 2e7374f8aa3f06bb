#pragma once
// Calls its bindings the moment a pointer goes down on the element (or on a child without a down
// handler of its own), where a Button waits for the release. For areas that start a gesture on the
// press: the tower menu's model area starts turning the model.
//
//   { "type": "PointerDownTrigger", "onPointerDown": [ { "target": "/Menu:MainMenu", "method":
//   "startRotating" } ] }
//
// Give the object a Graphic with raycastTarget (an Image of alpha 0 if it should not show).

#include "platform/core/Reflection.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace velkor {

class PointerDownTrigger : public Component, public IPointerDownHandler {
   public:
    UiEvent<> onPointerDown;

    void OnPointerDown(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<PointerDownTrigger>& t);
};

}  // namespace velkor
