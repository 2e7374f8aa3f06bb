#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Screen.h"

namespace velkor {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(match)));
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return ScaleFactorFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
                          root->referenceResolution, root->matchWidthOrHeight);
}

Rect Canvas::canvasRect() const {
    const float s = scaleFactor();
    return {0.0f, 0.0f, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

int Canvas::renderOrder() const {
    for (const Canvas* c = this; c;) {
        if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
        const Canvas* up = nullptr;
        for (Transform* t = c->transform()->parent(); t && !up; t = t->parent()) {
            if (auto* p = t->gameObject()->GetComponent<Canvas>(); p && p->enabled()) up = p;
        }
        c = up;
    }
    return sortingOrder;
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Property("scaleFactor", &Canvas::scaleFactor);
}

}  // namespace velkor
