#pragma once
// The layout box of a UI element. It sits next to the object's Transform and places the element in
// its parent's box (the nearest ancestor with a RectTransform, or the canvas):
//
//   anchor box   = the part of the parent box between anchorMin and anchorMax (fractions 0..1)
//   size         = anchor box size + sizeDelta
//   pivot point  = parent min + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   box          = size placed so that its own `pivot` fraction sits on the pivot point
//
// All lengths are canvas units (reference pixels); the Transform's localScale x and y scale the
// box about its pivot, and everything below it. Its localPosition and rotation do not move the box.
// Canvas space has its origin at the lower-left corner of the screen, y up; screen pixels are canvas
// units times the canvas scale factor. A root canvas's own box is the whole screen.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace velkor {

class Canvas;

class RectTransform : public Component {
   public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The box in its own units, relative to the pivot (x, y = -pivot * size).
    [[nodiscard]] Rect rect() const;
    // The box in canvas units and in screen pixels.
    [[nodiscard]] Rect GetCanvasRect() const;
    [[nodiscard]] Rect GetScreenRect() const;
    // Where the pivot is, in screen pixels.
    [[nodiscard]] Vector2 GetScreenPivot() const;
    [[nodiscard]] bool ContainsScreenPoint(Vector2 screenPoint) const {
        return GetScreenRect().Contains(screenPoint);
    }
    // A screen point in this box's own units relative to its pivot; false when the box is scaled to 0.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    // Moves the element (through anchoredPosition) so that its pivot lands on the screen point.
    void SetScreenPivot(Vector2 screenPoint);

    // Screen pixels per canvas unit of the canvas this element is on (1 without a canvas).
    [[nodiscard]] float scaleFactor() const;
    // The root canvas above this element (or on it), nullptr when there is none.
    [[nodiscard]] Canvas* rootCanvas() const;

    static void Reflect(TypeBuilder<RectTransform>& t);

    // Placement of a box: its lower-left corner in canvas units, its size in its own units and how
    // many canvas units one of its units is along each axis.
    struct Frame {
        Vector2 min;
        Vector2 size;
        Vector2 scale{1.0f, 1.0f};
        [[nodiscard]] Rect ToRect() const {
            return Rect::FromCorners(min, {min.x + size.x * scale.x, min.y + size.y * scale.y});
        }
    };
    // The frame of an object's box: its RectTransform's, a root canvas's, else its parent's.
    [[nodiscard]] static Frame FrameOf(const GameObject* go);
    // The frame of a root canvas's box (the whole screen in canvas units).
    [[nodiscard]] static Frame RootFrame(const Canvas* canvas);
    // This box placed in a parent box.
    [[nodiscard]] Frame PlaceIn(const Frame& parent) const;

   private:
    [[nodiscard]] Frame ParentFrame() const;
};

}  // namespace velkor
