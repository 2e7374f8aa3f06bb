#pragma once
// A dead tower enemy's body (or the archer's, when the tower falls): it starts in the pose of what
// died, tips over by a random angle and goes after `lifetime` seconds. Arrows stuck in the enemy move
// to its head, chest and legs.

#include "platform/core/Reflection.h"

namespace velkor {
class Transform;
}

class Ragdoll : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Ragdoll>& t);

    velkor::Ref<velkor::Transform> head;
    velkor::Ref<velkor::Transform> legs;
    velkor::Ref<velkor::Transform> chest;
    float randomRotation = 30.0f;  // degrees
    float lifetime = 6.0f;

    void Start() override;
};
