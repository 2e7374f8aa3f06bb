#pragma once
// Billboard: every frame the object turns its forward axis towards the main camera's position.

#include "platform/core/Reflection.h"

namespace velkor {
class Camera;
}

namespace VelkorProject {

class LookAtCamera : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<LookAtCamera>& t);

    velkor::Ref<velkor::Camera> mainCam;  // the main camera, looked up at creation

    void Awake() override;
    void Update() override;
};

}  // namespace VelkorProject
