#pragma once
// The most of the player's interface scale a crowded screen takes. On a full-screen element (a
// screen or a panel stretched over its parent) with `maxScale` 1.25, the 150 % setting lays the
// element and everything under it out as at 125 %; the smaller settings apply unchanged. The element
// keeps covering its parent: its box is made larger by the missing factor in canvas units and its
// Transform's scale shrinks it back, so anchored children keep to the screen's edges.
//
// A limit on an element inside another limited one still counts from the canvas: a panel
// with maxScale 1.3 inside a screen held to 1.0 would still be laid out at 130 %.
//
// Applied when the element is switched on and every frame after the scripts' updates, so a changed
// setting or window size shows from the next frame.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class UiScaleLimit : public velkor::Component {
   public:
    float maxScale = 1.5f;

    // The factor the element's own scale takes for a given player scale: 1 up to maxScale, then
    // maxScale / userScale.
    [[nodiscard]] float FactorFor(float userScale) const;

    static void Reflect(velkor::TypeBuilder<UiScaleLimit>& t);
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace VelkorProject
