#pragma once
// A view into the scene. The drawing layer renders from Camera::main(); game code uses the point
// conversions below, all computed from the camera's transform and the Screen size.
//
// Screen points are pixels with the origin at the bottom left and y up, z the distance in world
// units in front of the camera along its forward axis. Viewport points are the same with x and y in
// 0..1. View space is left-handed like the world: x right, y up, z forward (worldToCameraMatrix),
// and projectionMatrix maps it to GL clip space.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace velkor {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
   public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;             // cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.05f, 0.06f, 0.1f, 1.0f};
    int cullingMask = -1;

    // The enabled camera on an active object tagged "MainCamera"; else the first enabled camera;
    // nullptr when there is none.
    [[nodiscard]] static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    [[nodiscard]] static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

    // Screen width / height.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;

    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 projectionMatrix() const;

    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    // `screen.z` is the distance in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, pointing away from the camera. z of the point is ignored.
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const {
        return ScreenPointToRay(Vector3{screen.x, screen.y, 0});
    }
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");
