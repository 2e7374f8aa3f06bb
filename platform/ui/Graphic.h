#pragma once
// Base of everything the UI draws (Image, Text). A graphic is what the pointer hits: the event
// system tests the box of every enabled graphic with raycastTarget set.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace velkor {

class Canvas;
class RectTransform;

class Graphic : public Component {
   public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by a Selectable that uses this graphic for its state colours (not saved, not copied).
    Color tintColor = Color::white();

    // The colour to draw with: colour x state tint x the alpha of the canvas groups above.
    [[nodiscard]] Color DrawColor() const;
    [[nodiscard]] RectTransform* rectTransform() const;
    // The nearest enabled canvas on or above this graphic.
    [[nodiscard]] Canvas* canvas() const;

    static void Reflect(TypeBuilder<Graphic>& t);
};

}  // namespace velkor
