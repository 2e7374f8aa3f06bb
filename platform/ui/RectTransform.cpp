/*
 * Works out where a UI box lies by walking up to the nearest root canvas, or to the top of the
 * hierarchy, and placing each box in its parent on the way back down. PlaceIn does one such step
 * and FrameOf chains them. The public queries read the resulting Frame, and those dealing in
 * screen pixels multiply or divide by scaleFactor. Nothing is cached, so each query sees the
 * current anchors, scales and parents.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace velkor {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// A disabled canvas counts as none, so the walks up the hierarchy go on past it.
Canvas* EnabledCanvas(const GameObject* go) {
    auto* c = go->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

bool IsRootCanvasObject(const GameObject* go) {
    Canvas* c = EnabledCanvas(go);
    return c && c->isRootCanvas();
}

RectTransform::Frame ScreenFrame() {
    return {
        {0.0f, 0.0f}, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, {1.0f, 1.0f}};
}

}  // namespace

// The pivot point is fixed first, and the scaled size is then laid out around it. With a 200x100
// parent at the origin, scale 1, anchors and pivot at 0.5, anchoredPosition (10, 0), sizeDelta
// (50, 20) and localScale 2, the pivot lands on (110, 50) and min is (110 - 2 * 25, 50 - 2 * 10) =
// (60, 30). The returned size stays unscaled at 50x20.
RectTransform::Frame RectTransform::PlaceIn(const Frame& parent) const {
    const Vector2 anchorPoint = Mul(parent.size, Lerp(anchorMin, anchorMax, pivot)) + anchoredPosition;
    const Vector2 size = Mul(parent.size, anchorMax - anchorMin) + sizeDelta;
    const Vector2 pivotInCanvas = parent.min + Mul(parent.scale, anchorPoint);
    const Vector3 ls = transform()->localScale();
    const Vector2 scale = Mul(parent.scale, {ls.x, ls.y});
    return {pivotInCanvas - Mul(scale, Mul(pivot, size)), size, scale};
}

RectTransform::Frame RectTransform::RootFrame(const Canvas* canvas) {
    const Rect r = canvas->canvasRect();
    return {{0.0f, 0.0f}, r.size(), {1.0f, 1.0f}};
}

RectTransform::Frame RectTransform::FrameOf(const GameObject* go) {
    // The chain from the nearest box-less root (screen) or root canvas down to this object.
    std::vector<const GameObject*> chain;
    Frame frame = ScreenFrame();
    for (const GameObject* g = go; g;) {
        if (IsRootCanvasObject(g)) {
            frame = RootFrame(EnabledCanvas(g));
            break;
        }
        // A root canvas ends the walk before this push, so its own RectTransform does not affect
        // the boxes below it.
        chain.push_back(g);
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    // Runs from the outermost object inwards, since each box needs its parent's finished frame.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An object without a RectTransform hands the frame on unchanged, so its localScale is
        // ignored too.
        if (auto* rt = (*it)->GetComponent<RectTransform>()) frame = rt->PlaceIn(frame);
    }
    return frame;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    Transform* p = transform()->parent();
    return p ? FrameOf(p->gameObject()) : ScreenFrame();
}

Rect RectTransform::rect() const {
    if (IsRootCanvasObject(gameObject())) {
        const Rect r = EnabledCanvas(gameObject())->canvasRect();
        return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
    }
    const Frame f = PlaceIn(ParentFrame());
    return {-pivot.x * f.size.x, -pivot.y * f.size.y, f.size.x, f.size.y};
}

Rect RectTransform::GetCanvasRect() const {
    return FrameOf(gameObject()).ToRect();
}

Rect RectTransform::GetScreenRect() const {
    const Rect r = GetCanvasRect();
    const float s = scaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::GetScreenPivot() const {
    const Frame f = FrameOf(gameObject());
    // Adding the scaled pivot offset undoes the subtraction in PlaceIn. It starts from the Frame
    // because ToRect reorders the corners when a scale is negative.
    return (f.min + Mul(f.scale, Mul(pivot, f.size))) * scaleFactor();
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    const Frame f = FrameOf(gameObject());
    // Guards the divisions below; local is left untouched in this case.
    if (f.scale.x == 0.0f || f.scale.y == 0.0f) return false;
    const Vector2 pivotInCanvas = f.min + Mul(f.scale, Mul(pivot, f.size));
    const Vector2 d = screenPoint / scaleFactor() - pivotInCanvas;
    local = {d.x / f.scale.x, d.y / f.scale.y};
    return true;
}

// Solves PlaceIn for anchoredPosition; a parent scaled to 0 leaves it unchanged. With scale factor
// 1, parent min 100, size 200 and scale 2, and anchors and pivot at 0.5, screen x 400 gives (400 -
// 100) / 2 - 100 = 50.
void RectTransform::SetScreenPivot(Vector2 screenPoint) {
    if (IsRootCanvasObject(gameObject())) return;  // a root canvas always covers the screen
    const Frame parent = ParentFrame();
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return;
    const Vector2 wanted = screenPoint / scaleFactor() - parent.min;
    const Vector2 anchorPoint = Mul(parent.size, Lerp(anchorMin, anchorMax, pivot));
    anchoredPosition = Vector2{wanted.x / parent.scale.x, wanted.y / parent.scale.y} - anchorPoint;
}

Canvas* RectTransform::rootCanvas() const {
    for (const GameObject* g = gameObject(); g;) {
        if (IsRootCanvasObject(g)) return EnabledCanvas(g);
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

float RectTransform::scaleFactor() const {
    Canvas* c = rootCanvas();
    return c ? c->scaleFactor() : 1.0f;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("rect", &RectTransform::rect)
        .Property("screenRect", &RectTransform::GetScreenRect);
}

}  // namespace velkor
