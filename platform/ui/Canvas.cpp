/*
 * Works out a canvas's scale, size in units and sort order on each call, from the current screen
 * size and the enabled canvases above it. Scale settings come from the root canvas, so nested
 * canvases share its factor, and canvasRect divides the screen by that factor. Sort order instead
 * climbs one canvas at a time until a layer or the root is reached.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Screen.h"

namespace velkor {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match, ScreenMatchMode mode) {
    // A zero or negative size gives 1, which keeps log2 finite and canvasRect from dividing by
    // zero.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float byWidth = screen.x / reference.x;
    const float byHeight = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // In log space opposite ratios cancel: 2 and 0.5 at match 0.5 give logs 1 and -1, so a factor
    // of 1, not the plain average 1.25.
    return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), Mathf::Clamp01(match)));
}

void Canvas::SetUserScale(float scale) {
    userScale_ = Mathf::Clamp(scale, kMinUserScale, kMaxUserScale);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // The walk goes on after a match, so the last one found, the topmost, wins.
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // At 1280x720 with default settings, a user scale of 1.5 capped at 1.25 gives 2/3 * 1.25,
    // about 0.83.
    return ScaleFactorFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
                          root->referenceResolution, root->matchWidthOrHeight, root->screenMatchMode) *
           std::min(userScale_, root->maxUserScale);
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
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("maxUserScale", &Canvas::maxUserScale)
        .Property("scaleFactor", &Canvas::scaleFactor);
}

}  // namespace velkor
