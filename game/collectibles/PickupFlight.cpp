/*
 * Swaps a collected pickup's meshes for a tinted flying copy. LateUpdate polls the Collectible on
 * the same object until it reports collected, and launched keeps the swap from repeating. The
 * original goes on with its own fly-in unseen, while the copy runs its flight separately.
 */
#include "game/collectibles/PickupFlight.h"

#include "game/collectibles/Collectible.h"
#include "game/collectibles/FlyToHero.h"
#include "game/collectibles/Rune.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void PickupFlight::Reflect(TypeBuilder<PickupFlight>& t) {
    t.Field("flight", &PickupFlight::flight)
        .Field("color", &PickupFlight::color)
        .Field("manaColor", &PickupFlight::manaColor)
        .Field("launched", &PickupFlight::launched);
}

// Called after collection, when TakeEffect has already settled a Random rune, so the kind read
// here is final.
Color PickupFlight::Tint() const {
    if (const Rune* rune = GetComponent<Rune>(); rune && rune->runeType == Rune::Type::Mana) return manaColor;
    return color;
}

void PickupFlight::LateUpdate() {
    if (launched) return;
    const Collectible* c = GetComponent<Collectible>();
    if (!c || !c->collected()) return;
    launched = true;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) r->set_enabled(false);
    if (!flight) return;
    GameObject* copy = Instantiate(flight.get(), transform()->position(), Quaternion::identity());
    copy->SetActive(true);
    const Color tint = Tint();
    for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>()) {
        Material& m = r->material();
        m.color = tint;
        // Glows at 80% of the tint: the default manaColor (0.3, 0.55, 1) emits (0.24, 0.44, 0.8).
        m.emissionColor = Color{tint.r * 0.8f, tint.g * 0.8f, tint.b * 0.8f, 1.0f};
    }
    // Passing true takes in particle systems on inactive children, so a burst still hidden gets
    // the tint too.
    for (ParticleSystem* p : copy->GetComponentsInChildren<ParticleSystem>(true)) p->main.startColor = tint;
}

}  // namespace VelkorProject
