#pragma once
// A hinge, for knees and elbows: the bodies turn against each other about `axis` only, between
// `minAngle` and `maxAngle` degrees from the pose they were joined in.

#include "platform/physics/Joint.h"

namespace velkor {

class HingeJoint final : public Joint {
   public:
    float minAngle = -90.0f;
    float maxAngle = 90.0f;

    [[nodiscard]] const TypeInfo* GetTypeInfo() const override { return TypeRegistry::Of(this); }
    static void Reflect(TypeBuilder<HingeJoint>& t);

   protected:
    void Describe(physics::JointDesc& desc) const override;
};

}  // namespace velkor
