#pragma once
// The kill camera's follow: on the main camera, enabled by Manager::zoomCamera with the body part the
// head-shot arrow is stuck in as camTarget. After animation it swings behind the target (its yaw and
// height damped) and looks at it.

#include "platform/core/Reflection.h"

namespace velkor {
class Transform;
}

class FollowArrow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<FollowArrow>& t);

    float distance = 3.0f;
    float height = 1.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    velkor::Ref<velkor::Transform> camTarget;

    void LateUpdate() override;
};
