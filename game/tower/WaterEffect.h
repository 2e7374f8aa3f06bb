#pragma once
// Lets the water's surface drift: every frame the main texture offset of the water's material follows
// game time.

#include "platform/core/Reflection.h"

namespace velkor {
class Renderer;
}

class WaterEffect : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<WaterEffect>& t);

    velkor::Ref<velkor::Renderer> water;  // the renderer whose material is the water

    void Update() override;
};
