/*
 * Tracks which pointers hold a widget down and turns that, together with the interactable checks,
 * into a tint on the target graphic. The pointer handlers edit the list of held ids,
 * currentSelectionState derives the state afresh from it, and ApplyTint writes the matching
 * colour.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace velkor {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
    // Disabled wins over Pressed, yet presses are still recorded meanwhile, so a widget that
    // becomes interactable while held shows Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (std::find(pressingPointers_.begin(), pressingPointers_.end(), eventData.pointerId) ==
        pressingPointers_.end())
        pressingPointers_.push_back(eventData.pointerId);
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    std::erase(pressingPointers_, eventData.pointerId);
    ApplyTint();
}

void Selectable::Awake() {
    ApplyTint();
}

// A disabled component gets no pointer events, so the release would be missed and isPressed would
// stay true.
void Selectable::OnDisable() {
    pressingPointers_.clear();
    ApplyTint();
}

// Catches changes that call nothing here, such as writes to interactable or colors, or a canvas
// group switching.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::ApplyTint() {
    // A selectable made in code may get its graphic after it woke.
    if (!targetGraphic && !targetGraphicLooked_) {
        targetGraphic = GetComponent<Graphic>();
        // Set only on success, so the search repeats on later calls until a Graphic exists.
        targetGraphicLooked_ = targetGraphic != nullptr;
    }
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            g->tintColor = colors.normalColor;
            break;
        case SelectionState::Pressed:
            g->tintColor = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            g->tintColor = colors.disabledColor;
            break;
    }
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Property("currentSelectionState", &Selectable::currentSelectionState)
        .Method("IsInteractable", &Selectable::IsInteractable);
}

}  // namespace velkor
