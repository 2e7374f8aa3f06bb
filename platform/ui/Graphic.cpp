/*
 * Works out a graphic's final colour and looks up the rect and canvas it belongs to.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

Color Graphic::DrawColor() const {
    Color c = color * tintColor;
    // Groups scale alpha only: an alpha of 0.8 under an effective 0.5 gives 0.4.
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        // A disabled canvas is passed over and the climb goes on.
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    }
    return nullptr;
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace velkor
