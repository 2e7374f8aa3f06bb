/*
 * Grows the object's y scale from 0 to 1 frame by frame, using the scale itself as the only record
 * of progress.
 */
#include "game/enemies/BullRunSprite.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void BullRunSprite::Reflect(TypeBuilder<BullRunSprite>& t) {
    t.Field("expandTime", &BullRunSprite::expandTime);
}

void BullRunSprite::OnEnable() {
    transform()->set_localScale(Vector3{1.0f, 0.0f, 1.0f});
}

void BullRunSprite::OnDisable() {
    transform()->set_localScale(Vector3{1.0f, 0.0f, 1.0f});
}

void BullRunSprite::Update() {
    const float y = transform()->localScale().y;
    if (y >= 1.0f) return;
    // With expandTime 0.5, a 0.1 s frame adds 0.2. Zero or a negative time jumps straight to full
    // length, avoiding the division.
    const float grown = expandTime > 0.0f ? y + Time::deltaTime / expandTime : 1.0f;
    transform()->set_localScale(Vector3{1.0f, std::min(grown, 1.0f), 1.0f});
}

}  // namespace VelkorProject
