#pragma once
// Removes its object `lifetime` seconds after it first becomes active (effects, shards, sparks).

#include "platform/core/Reflection.h"

class DestroyAfterTime : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<DestroyAfterTime>& t);

    float lifetime = 2.0f;

    void Start() override;
};
