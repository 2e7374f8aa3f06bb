#pragma once
// An on-screen stick. The object carrying it is the stick's touch area (it needs a raycast target
// graphic, which may be fully transparent); `background` is the base, a child of the area, and
// `handle` the knob, a child of the base.
//
// While a finger holds it, the stick reads the finger's offset from the base centre divided by the
// base radius (half its size): Horizontal and Vertical in -1..1, Direction as a vector. Offsets
// shorter than deadZone read 0, longer than 1 read as the unit vector. axisOptions zeroes one axis;
// snapX / snapY turn that axis into -1, 0 or 1. The handle shows the value times the base radius
// times handleRange. At rest every value is 0.
//
// One finger at a time: the stick remembers the pointer that pressed it and ignores the others
// (their events go on to whatever is behind it), so each finger drives its own stick.
//
// Hooks for game sticks (call the base version from an override):
//   OnPointerDown  the press; the base takes the pointer and reads the first position.
//   OnPointerUp    the release; the values still read the last position until the base version
//                  runs, which raises `released` and then resets them to 0.
//   OnDrag         every movement of the holding finger.
//   HandleInput    turns the raw offset into the value (dead zone, limit to 1); DynamicJoystick uses
//                  it to follow the finger.
//   Start          puts the base and handle pivots and the handle's anchors at their centres.
//   OnDisable      lets go silently (no release notification): a disabled stick cannot fire.
//
// Floating and dynamic sticks move their base under the finger at the press. With visibleAtRest
// the base stays shown at its laid-out place while nobody holds the stick and goes back there at
// the release (and when the stick is switched off); without it the base hides at rest.
// `pressed` is raised at the end of the base press handling, `released` at the start of the base
// release handling.

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerHandlers.h"

namespace velkor {

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

// Where automation presses and holds a stick so that it reads a value.
struct StickGesture {
    Vector2 press;  // screen pixels
    Vector2 hold;
};

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IPointerFilter {
   public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    bool visibleAtRest = false;  // floating and dynamic sticks only
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    Event<> pressed;
    Event<> released;

    [[nodiscard]] float Horizontal() const;
    [[nodiscard]] float Vertical() const;
    [[nodiscard]] Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The pointer holding the stick, -1 when nobody does.
    [[nodiscard]] int pointerId() const { return pointerId_; }
    [[nodiscard]] bool isHeld() const { return pointerId_ >= 0; }

    // A press point inside the area and where to hold the pointer for the stick to read `value`
    // (within the unit circle and outside the dead zone, it reads exactly that).
    [[nodiscard]] virtual StickGesture GestureFor(Vector2 value) const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    [[nodiscard]] bool AcceptsPointer(PointerEventKind kind,
                                      const PointerEventData& eventData) const override;

    void Start() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Joystick>& t);

   protected:
    // `magnitude` and `normalised` describe the raw offset in base radii; `radius` is the base radius
    // in the base's own units. Sets input_.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius);
    // The screen point a gesture presses at: the base centre (floating sticks: the area centre).
    [[nodiscard]] virtual Vector2 PressPoint() const;
    // The base radius in screen pixels (0 without a base).
    [[nodiscard]] Vector2 ScreenRadius() const;
    void ResetInput();
    // Floating and dynamic sticks: remember the base's laid-out place (after Start's set-up), show
    // the base under a finger, and put it back at rest (hidden unless visibleAtRest).
    void RememberRestPlace();
    void ShowBaseAt(Vector2 screenPoint);
    void ParkBase();

    Vector2 input_;
    Vector2 restPosition_;
    bool restKnown_ = false;
    int pointerId_ = -1;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::AxisOptions, "Both", "Horizontal", "Vertical");
