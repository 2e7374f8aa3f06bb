#pragma once
// Lowers its hierarchy's root at 2 units a second along the root's up axis until its trigger meets
// ground: anything but an enemy, a ragdoll, a freeze area, an arrow or an "ice cell". A freeze area
// left high on an enemy settles on the lane this way.

#include "platform/core/Reflection.h"

class PlaceOnGround : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PlaceOnGround>& t);

    bool reachedGround = false;

    void Update() override;
    void OnTriggerEnter(velkor::Collider* other) override;
};
