#pragma once
// The line an attack mode shows while its stick is dragged: from startPos straight ahead (the aim
// line object's forward axis, which the attack mode turns to the aimed direction) to the first
// obstacle on collisionMask within range, or half a unit beyond range when nothing is in the way.
// Its points are in the aim line object's own space. The attack mode shows and hides the line by
// switching the object on and off, so the line is only traced while it can be seen.

#include "platform/core/LayerMask.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace velkor {
class LineRenderer;
}

namespace VelkorProject {

class AimLine : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<AimLine>& t);

    velkor::LayerMask collisionMask;  // what stops the line
    float range = 15.0f;              // full length; the attack mode writes the bow's range while aiming
    velkor::Ref<velkor::LineRenderer> lineRenderer;
    velkor::Color normalColor = velkor::Color::white();   // while the shot can be fired
    velkor::Color inactiveColor{0.5f, 0.5f, 0.5f, 0.5f};  // while another shot is under way
    velkor::Vector3 startPos{0.0f, 0.01f, 0.5f};

    // The line's colour: inactiveColor when status, else normalColor.
    void SetInactive(bool status);

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace VelkorProject
