/*
 * Blends the materials under the model towards flashColor and puts their own colours back when the
 * time runs out. Flash saves the colours, Update counts left_ down and Restore writes them back.
 * The saved list is also the lit flag: while it has entries, Flash saves nothing, so a tinted
 * colour cannot be taken for an original.
 */
#include "game/common/HitFlash.h"

#include "game/ui/MotionSettings.h"
#include "platform/anim/Animator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace VelkorProject {

using namespace velkor;

void HitFlash::Reflect(TypeBuilder<HitFlash>& t) {
    t.Field("model", &HitFlash::model)
        .Field("flashColor", &HitFlash::flashColor)
        .Field("strength", &HitFlash::strength)
        .Field("duration", &HitFlash::duration)
        .Field("deathEffect", &HitFlash::deathEffect)
        .Field("deathEffectHeight", &HitFlash::deathEffectHeight)
        .Field("deathEffectLife", &HitFlash::deathEffectLife)
        .Property("isFlashing", &HitFlash::isFlashing)
        .Method("Flash", &HitFlash::Flash)
        .Method("SpawnDeathEffect", &HitFlash::SpawnDeathEffect);
}

Transform* HitFlash::Model() const {
    if (model) return model.get();
    if (Transform* child = transform()->Find("Model")) return child;
    return transform();
}

void HitFlash::Flash() {
    // A model whose animator knows "Hit" flinches too (a layer of its own: the gait and the attacks
    // go on underneath).
    if (Animator* animator = Model()->GetComponent<Animator>(); animator && animator->HasParameter("Hit"))
        animator->SetTrigger("Hit");
    left_ = duration;
    if (!saved_.empty()) return;  // already lit: only the time starts again
    // Reduced motion keeps the cue on the body but takes the blink out of it.
    const float tint = MotionSettings::Reduced() ? strength * MotionSettings::kFlashScale : strength;
    for (MeshRenderer* renderer : Model()->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        Material& m = renderer->material();
        saved_.push_back({renderer, m.color, m.emissionColor});
        // The blend may change alpha too, so the material's own value is put back and a
        // see-through mesh stays as see-through as it was.
        const float alpha = m.color.a;
        m.color = Color::Lerp(m.color, flashColor, tint);
        m.color.a = alpha;
        // The glow moves half as far as the colour: with strength 0.7 and full motion, 0.35 of the
        // way.
        Color glow = Color::Lerp(m.emissionColor, flashColor, tint * 0.5f);
        glow.a = m.emissionColor.a;
        m.emissionColor = glow;
    }
}

void HitFlash::Restore() {
    for (const Saved& s : saved_) {
        // A renderer that has gone since the flash began is skipped; its saved colours go with the
        // list.
        if (!s.renderer) continue;
        Material& m = s.renderer->material();
        m.color = s.color;
        m.emissionColor = s.emission;
    }
    saved_.clear();
    left_ = 0.0f;
}

void HitFlash::Update() {
    if (saved_.empty()) return;
    left_ -= Time::deltaTime;
    // With 0.12 s and frames of 0.05 s, left_ runs 0.07, 0.02, -0.03 and the third Update
    // restores.
    if (left_ <= 0.0f) Restore();
}

void HitFlash::OnDisable() {
    // The countdown lives in Update, so without this a body disabled during a flash could keep the
    // tint.
    Restore();
}

void HitFlash::SpawnDeathEffect() {
    if (!deathEffect) return;
    const Vector3 at = transform()->TransformPoint({0.0f, deathEffectHeight, 0.0f});
    GameObject* fx = Instantiate(deathEffect.get(), at, Quaternion::identity());
    if (fx) Destroy(fx, deathEffectLife);
}

}  // namespace VelkorProject
