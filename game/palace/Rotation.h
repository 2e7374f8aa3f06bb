#pragma once
// Spins its object about the world's up axis at `speed` degrees per second of game time, every
// frame while enabled. The palace's portal frame is made of these; its controller switches them on
// only while a portal is open.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class Rotation : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Rotation>& t);

    float speed = -20.0f;  // degrees per second; negative turns anticlockwise seen from above

    void Update() override;
};

}  // namespace VelkorProject
