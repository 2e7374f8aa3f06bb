#pragma once
// A ball joint with limits, for shoulders, hips and necks: the connected body's axis may swing
// within a cone of `swingLimit` degrees about this body's `axis` and twist about it by up to
// `twistLimit` degrees either way.

#include "platform/physics/Joint.h"

namespace velkor {

class CharacterJoint final : public Joint {
   public:
    float swingLimit = 45.0f;
    float twistLimit = 20.0f;

    [[nodiscard]] const TypeInfo* GetTypeInfo() const override { return TypeRegistry::Of(this); }
    static void Reflect(TypeBuilder<CharacterJoint>& t);

   protected:
    void Describe(physics::JointDesc& desc) const override;
};

}  // namespace velkor
