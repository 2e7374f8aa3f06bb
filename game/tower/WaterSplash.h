#pragma once
// On the water's collider: a ragdoll that falls in throws up a splash, and the surface lets falling
// bodies through for 3 seconds so they sink (spears aside).

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class MeshCollider;
}

class WaterSplash : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<WaterSplash>& t);

    velkor::Ref<velkor::GameObject> splashEffect;
    velkor::Ref<velkor::Collider> meshCollider;  // the water's own collider

    void Start() override;
    void OnCollisionEnter(const velkor::Collision& collision) override;

   private:
    velkor::Routine Splash(velkor::Ref<velkor::GameObject> other, velkor::Vector3 point);
};
