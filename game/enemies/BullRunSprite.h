#pragma once
// The flat marker that shows where the boss's charge will run: each time it is shown it starts with
// no length (scale (1, 0, 1)) and stretches to full length (y scale 1) in expandTime seconds.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class BullRunSprite : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BullRunSprite>& t);

    float expandTime = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace VelkorProject
