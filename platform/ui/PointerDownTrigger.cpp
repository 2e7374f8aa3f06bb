/*
 * Passes a pointer-down on to the bindings in onPointerDown, which are invoked without the event
 * data.
 */
#include "platform/ui/PointerDownTrigger.h"

namespace velkor {

void PointerDownTrigger::OnPointerDown(PointerEventData& /*eventData*/) {
    onPointerDown.Invoke();
}

void PointerDownTrigger::Reflect(TypeBuilder<PointerDownTrigger>& t) {
    t.Field("onPointerDown", &PointerDownTrigger::onPointerDown);
}

}  // namespace velkor
