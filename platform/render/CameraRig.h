#pragma once
// A camera rig is a view the main camera can take: an object with a CameraRig stands where the
// camera should be, facing where it should look. Each frame, after every game update (late update
// included) and before drawing, the main camera (Camera::main()) takes the world position, world
// rotation and field of view of the active rig. A rig is active while its component is enabled on
// an active object; when several are, the one activated most recently wins. With no active rig the
// main camera is left alone.
//
// Rigs switch views by being switched on and off: the game activates the one it wants.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace velkor {

class Camera;

class CameraRig : public Component {
   public:
    float fieldOfView = 60.0f;  // vertical, degrees

    // The rig the main camera follows now, or nullptr.
    [[nodiscard]] static CameraRig* active();
    // Moves the main camera to the active rig's pose. The frame does this on its own; tools and
    // tests may call it to apply a switch at once.
    static void ApplyActive();
    // Puts `camera` at this rig's pose.
    void ApplyTo(Camera& camera) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<CameraRig>& t);
};

}  // namespace velkor
