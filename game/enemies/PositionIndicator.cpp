/*
 * Start records the object's height and rotation once, and each Update puts them back, keeping
 * only the x and z the owner has carried it to. The sprite is then switched by a short ray from
 * that corrected spot.
 */
#include "game/enemies/PositionIndicator.h"

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"

namespace VelkorProject {

using namespace velkor;

void PositionIndicator::Reflect(TypeBuilder<PositionIndicator>& t) {
    t.Field("collisionMask", &PositionIndicator::collisionMask)
        .Field("spriteRenderer", &PositionIndicator::spriteRenderer)
        .Field("initPos", &PositionIndicator::initPos)
        .Field("initRot", &PositionIndicator::initRot);
}

void PositionIndicator::Awake() {
    spriteRenderer = GetComponent<SpriteRenderer>();
}

void PositionIndicator::Start() {
    initPos = transform()->position();
    initRot = transform()->rotation();
}

void PositionIndicator::Update() {
    Transform* self = transform();
    self->set_rotation(initRot);
    const Vector3 now = self->position();
    const Vector3 at{now.x, initPos.y, now.z};
    self->set_position(at);
    // The ray starts at the restored height, not the carried one, so an owner in mid-jump does not
    // lift it out of reach of the ground.
    ray = Ray(at, Vector3::down());
    const bool ground = Physics::Raycast(ray.origin, ray.direction, kReach, collisionMask.value);
    if (spriteRenderer && spriteRenderer->enabled() != ground) spriteRenderer->set_enabled(ground);
}

}  // namespace VelkorProject
