#pragma once
// The order the UI is drawn in, back to front, which is also the order the pointer sees it in
// reverse (the event system hits the last drawn element first):
//
// - layers: every enabled root canvas and every enabled nested canvas with overrideSorting, by
//   sortingOrder, lower first; equal orders keep the order the canvases were created in;
// - inside a layer: an object before its children, children in sibling order (so a later sibling,
//   and a child over its parent, is on top);
// - inactive objects and everything below a disabled Canvas are skipped.

#include <functional>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

class Canvas;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    Canvas* layer = nullptr;     // the canvas whose layer the node draws on
    int sortingOrder = 0;        // of that layer
    RectTransform::Frame frame;  // the node's box in canvas units
    float scaleFactor = 1.0f;    // screen pixels per canvas unit
    float alpha = 1.0f;          // the canvas groups on and above the node, multiplied
    bool blocksRaycasts = true;  // false when a canvas group on or above lets the pointer through
    bool hasRect = false;        // the node has a RectTransform (else it uses its parent's box)

    [[nodiscard]] Rect ScreenRect() const {
        const Rect r = frame.ToRect();
        return {r.x * scaleFactor, r.y * scaleFactor, r.width * scaleFactor, r.height * scaleFactor};
    }
};

class UiDrawOrder {
   public:
    // The layers, back to front.
    [[nodiscard]] static std::vector<Canvas*> Layers();
    // Every visible UI object, back to front, from the layout kept by UiLayout (laid out again only
    // when something changed). `fn` reads; it must not change the UI while the walk is under way.
    static void ForEach(const std::function<void(const UiNode&)>& fn);
};

}  // namespace velkor
