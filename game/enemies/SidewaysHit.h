#pragma once
// The blow of the boss's contact weapons (Hammer, Tackle): whatever damageable body they touch is
// pushed sideways, along `right` or against it at random, by `impactForce`; only the hero (the body
// tagged "Player") takes `damage`, every other body takes 0. The attacker's name is empty.

namespace velkor {
class Collider;
struct Vector3;
}  // namespace velkor

namespace VelkorProject {

// True when `other` belonged to a damageable body (which was then hit).
bool SidewaysHit(velkor::Collider* other, int damage, const velkor::Vector3& right, float impactForce);

}  // namespace VelkorProject
