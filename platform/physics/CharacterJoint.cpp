/*
 * Describes the joint as a cone-twist constraint, handing over both limits unconverted, and
 * reflects those two fields.
 */
#include "platform/physics/CharacterJoint.h"

namespace velkor {

void CharacterJoint::Describe(physics::JointDesc& desc) const {
    desc.type = physics::JointType::ConeTwist;
    desc.swingLimit = swingLimit;
    desc.twistLimit = twistLimit;
}

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
    t.Field("swingLimit", &CharacterJoint::swingLimit).Field("twistLimit", &CharacterJoint::twistLimit);
}

}  // namespace velkor
