#pragma once
// Left where an explode arrow sticks: every tower enemy within killRange with lives left dies at
// once, frozen or not. Its sphere grows for 0.15 s (the blast's reach, for effects) and then goes off.

#include "platform/core/Reflection.h"

namespace velkor {
class SphereCollider;
}

class Explosion : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Explosion>& t);

    float killRange = 6.0f;
    velkor::Ref<velkor::SphereCollider> sphereCollider;

    void Start() override;
    void Update() override;

   private:
    velkor::Routine CloseCollider();
};
