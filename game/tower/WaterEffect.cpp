/*
 * Sets the offset from total game time instead of adding up steps, so the frame rate cannot change
 * the drift.
 */
#include "game/tower/WaterEffect.h"

#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

using namespace velkor;

void WaterEffect::Reflect(TypeBuilder<WaterEffect>& t) {
    t.Field("water", &WaterEffect::water);
}

void WaterEffect::Update() {
    if (!water) return;
    const auto now = static_cast<float>(Time::time);
    // At 10 seconds the offset is (-0.8, 0.5).
    water->material().mainTextureOffset = {now * -0.08f, now * 0.05f};
}
