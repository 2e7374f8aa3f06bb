#pragma once
// Interfaces a component implements to receive pointer events. The event system hands each event to
// the nearest object, from the hit element up through its parents, that has an enabled component
// implementing the matching interface (all such components of that object receive it):
//
//   down        the element under the pointer when it goes down
//   up          the object that took the down, when that pointer goes up (wherever it is then)
//   click       that object again, if the pointer went up over it (its click handler)
//   begin drag, drag, end drag   the object found for drags at the press, once the pointer moves
//                               beyond the drag threshold (at once if useDragThreshold was cleared)
//
// Disabled components and components on inactive objects receive nothing.

#include "platform/ui/PointerEventData.h"

namespace velkor {

class IPointerDownHandler {
   public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
   public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
   public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
   public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
   public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
   public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// A component that takes events only from some pointers (a stick held by one finger). When it
// refuses an event it counts as having no handler for it, so the search goes on to its parents.
class IPointerFilter {
   public:
    virtual ~IPointerFilter() = default;
    [[nodiscard]] virtual bool AcceptsPointer(PointerEventKind kind,
                                              const PointerEventData& eventData) const = 0;
};

}  // namespace velkor
