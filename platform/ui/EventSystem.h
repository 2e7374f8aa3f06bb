#pragma once
// Routes pointer input to UI elements. One per runtime, made on first use.
//
// Input arrives through PointerDown / PointerMove / PointerUp (the window layer, the automation
// runner and tests call them) and waits in a queue until the input step of the next frame, where the
// events are handled in the order they came. Positions are screen pixels, origin bottom-left, y up;
// the mouse is pointer 0 and every touch has its own id.
//
// Each event goes to the topmost raycast target under the pointer (see UiDrawOrder: higher canvas
// sort order first, then later sibling / deeper child); the handler interfaces in PointerHandlers.h
// say which object receives what. A click is a down and an up over the same element. Elements under
// an inactive object, a disabled canvas or a canvas group with blocksRaycasts off are not hit; a
// non-interactable Selectable is still hit, so it swallows the click without acting on it.

#include <map>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

namespace velkor {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the object of the graphic hit
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of its canvas layer
};

class EventSystem final : public FrameSystem {
   public:
    static constexpr int kMousePointerId = 0;
    // The pointer ClickCentre uses unless told otherwise (kept apart from mouse and fingers).
    static constexpr int kScriptPointerId = 100;

    // The event system of the current runtime; created and owned by the runtime on first use.
    static EventSystem& Current();

    // Movement (screen pixels) after which a press turns into a drag.
    float pixelDragThreshold = 10.0f;

    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    // Queues a press and a release at the centre of the element's box (automation's `click`).
    // False, and nothing queued, when the element is missing, inactive or has no RectTransform.
    bool ClickCentre(const GameObject* element, int pointerId = kScriptPointerId);

    // Whether the pointer's last handled position is over a raycast target. A lifted touch is
    // forgotten (false); the mouse keeps its position after a release.
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    [[nodiscard]] bool IsPointerDown(int pointerId) const;
    // The last handled position of a known pointer.
    bool GetPointerPosition(int pointerId, Vector2& position) const;
    // Raycast targets under a screen point, topmost first.
    [[nodiscard]] std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // The object of the topmost raycast target under a screen point, or nullptr.
    [[nodiscard]] GameObject* ObjectAt(Vector2 screenPosition) const;
    // Events queued and not yet handled.
    [[nodiscard]] size_t PendingCount() const { return queue_.size(); }

    void InputStep() override;

   private:
    struct Queued {
        PointerEventKind kind;  // Down, Drag (a move) or Up
        int pointerId;
        Vector2 position;
    };
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool eligibleForClick = false;
    };

    void HandleDown(int pointerId, Vector2 position);
    void HandleMove(int pointerId, Vector2 position);
    void HandleUp(int pointerId, Vector2 position);
    void Release(PointerState& state);

    std::vector<Queued> queue_;
    std::map<int, PointerState> pointers_;
};

}  // namespace velkor
