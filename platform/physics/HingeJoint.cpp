/*
 * Adds the hinge type and its two angle limits to the description that the base class completes.
 */
#include "platform/physics/HingeJoint.h"

namespace velkor {

void HingeJoint::Describe(physics::JointDesc& desc) const {
    desc.type = physics::JointType::Hinge;
    desc.minAngle = minAngle;
    desc.maxAngle = maxAngle;
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
    t.Field("minAngle", &HingeJoint::minAngle).Field("maxAngle", &HingeJoint::maxAngle);
}

}  // namespace velkor
