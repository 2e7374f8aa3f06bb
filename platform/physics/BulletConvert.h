#pragma once
// Conversions between our math types and Bullet's. Internal to platform/physics: Bullet stays out of
// every public header.
//
// Bullet's quaternion and matrix formulas are the same Hamilton ones our math uses, so rotations carry
// over component for component; only the handedness of the axes differs, and no formula depends on it.

#include <btBulletCollisionCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor::physics::detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Rigid transform (no scale): rotate, then translate.
inline btTransform MakeTransform(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation.normalized()), ToBt(position));
}

}  // namespace velkor::physics::detail
