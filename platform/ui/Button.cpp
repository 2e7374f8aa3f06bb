/*
 * Pointer clicks and direct calls both go through Press, which checks active and interactable
 * state before invoking onClick.
 */
#include "platform/ui/Button.h"

namespace velkor {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

}  // namespace velkor
