/*
 * Each trigger entry goes straight to ContactHit with the sword's own mask, damage, push and
 * effect; no state is kept between entries.
 */
#include "game/enemies/Sword.h"

#include "game/enemies/ContactHit.h"

namespace VelkorProject {

using namespace velkor;

void Sword::Reflect(TypeBuilder<Sword>& t) {
    t.Field("collisionMask", &Sword::collisionMask)
        .Field("ImpactParticle", &Sword::ImpactParticle)
        .Field("impactForce", &Sword::impactForce)
        .Field("damage", &Sword::damage);
}

// The result is dropped because nothing here depends on whether a body was hit.
void Sword::OnTriggerEnter(Collider* other) {
    (void)ContactHit(other, collisionMask, damage, transform()->forward() * impactForce, std::string(),
                     ImpactParticle.get(), transform()->position());
}

}  // namespace VelkorProject
