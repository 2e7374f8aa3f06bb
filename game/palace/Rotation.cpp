/*
 * Turns the object by speed times the frame's duration, so the turn per second doesn't depend on
 * frame rate.
 */
#include "game/palace/Rotation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void Rotation::Reflect(TypeBuilder<Rotation>& t) {
    t.Field("speed", &Rotation::speed);
}

void Rotation::Update() {
    transform()->Rotate(Vector3::up(), speed * Time::deltaTime, Space::World);
}

}  // namespace VelkorProject
