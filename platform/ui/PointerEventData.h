#pragma once
// What a pointer handler is told: which pointer (mouse = 0, each touch its own id), where it is and
// where it went down, in screen pixels (origin bottom-left, y up).

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace velkor {

class GameObject;

enum class PointerEventKind { Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  // movement since the previous event of this pointer
    bool dragging = false;
    // A down handler may clear this so that drags start with the first movement.
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;     // the object hit at `position`
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
};

}  // namespace velkor
