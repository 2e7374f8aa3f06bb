#include "game/ui/UiScaleLimit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

float UiScaleLimit::FactorFor(float userScale) const {
    if (maxScale <= 0.0f || userScale <= maxScale) return 1.0f;
    return maxScale / userScale;
}

void UiScaleLimit::Reflect(velkor::TypeBuilder<UiScaleLimit>& t) {
    t.Field("maxScale", &UiScaleLimit::maxScale).Method("Apply", &UiScaleLimit::Apply);
}

void UiScaleLimit::Apply() {
    auto* r = GetComponent<velkor::RectTransform>();
    velkor::Transform* up = transform()->parent();
    if (!r || !up) return;
    // A limit inside a limited element is measured against the canvas: the factors above it are
    // taken out again (so a panel that fits may take more than the screen that holds it).
    const float user = velkor::Canvas::userScale();
    float above = 1.0f;
    for (velkor::Transform* t = up; t; t = t->parent())
        if (auto* outer = t->gameObject()->GetComponent<UiScaleLimit>(); outer && outer->enabled())
            above *= outer->FactorFor(user);
    const float k = FactorFor(user) / above;
    const velkor::Vector2 parent = velkor::RectTransform::FrameOf(up->gameObject()).size;
    // Stretched over the parent, grown to parent / k about the middle, then scaled by k.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {parent.x * (1.0f / k - 1.0f), parent.y * (1.0f / k - 1.0f)};
    const velkor::Vector3 s = transform()->localScale();
    transform()->set_localScale({k, k, s.z});
}

}  // namespace VelkorProject
