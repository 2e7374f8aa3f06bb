/*
 * Adds the animated local position to a fixed rest position each frame, so offsets replace one
 * another and do not pile up.
 */
#include "game/tutorial/PanelSlide.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

using namespace velkor;

void PanelSlide::Reflect(TypeBuilder<PanelSlide>& t) {
    t.Field("restPosition", &PanelSlide::restPosition);
}

void PanelSlide::Start() {
    // Taking the rest again would store an already shifted position as the new rest.
    if (rested_) return;
    if (const auto* rect = GetComponent<RectTransform>()) restPosition = rect->anchoredPosition;
    rested_ = true;
    LateUpdate();
}

void PanelSlide::LateUpdate() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || !rested_) return;
    const Vector3 offset = transform()->localPosition();
    rect->anchoredPosition = restPosition + Vector2{offset.x, offset.y};
}

}  // namespace VelkorProject
