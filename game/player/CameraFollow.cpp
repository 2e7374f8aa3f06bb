#include "game/player/CameraFollow.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
    t.Field("target", &CameraFollow::target)
        .Field("smoothing", &CameraFollow::smoothing)
        .Field("offset", &CameraFollow::offset);
}

void CameraFollow::Start() {
    if (target) offset = transform()->position() - target->position();
}

void CameraFollow::FixedUpdate() {
    if (!target) return;
    const Vector3 wanted = target->position() + offset;
    transform()->set_position(Vector3::Lerp(transform()->position(), wanted, smoothing * Time::deltaTime));
}

}  // namespace VelkorProject
