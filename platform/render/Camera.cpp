/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps the list of enabled cameras that lookups search. The enable and disable
 * hooks maintain that list, so a camera can be found only between the two calls. Screen
 * conversions go through viewport space, where the projection is handled; the step to pixels is a
 * plain multiply or divide by the Screen size. The conversions read the transform and Screen on
 * each call and cache nothing, so a moved camera takes effect at once.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Screen.h"

namespace velkor {

namespace {

// Keeps a division by the depth finite for points in the camera's own plane.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    if (std::fabs(z) >= kTiny) return z;
    // The sign is kept so a point just behind the plane stays behind; exactly zero counts as in
    // front.
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

namespace {
// Enabled cameras on active objects, kept by their hooks so lookups cost nothing per frame (every
// floating health bar asks for the main camera).
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    // Must run before the camera goes away, since the list holds plain pointers and does not own
    // them.
    std::erase(EnabledCameras(), this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : EnabledCameras()) {
        // With several tagged cameras the one enabled first wins, because the list is in enabling
        // order.
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    // Returns a copy, so a caller may enable or disable cameras while walking the result.
    return EnabledCameras();
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
}
int Camera::pixelWidth() const {
    return Screen::width;
}
int Camera::pixelHeight() const {
    return Screen::height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The inverse of the camera's pose: the world is first moved by the negated position, then
    // turned by the inverse rotation. The transform's scale is left out, so scaling the camera
    // object does not distort the view.
    Matrix4x4 rotation = Matrix4x4::Rotate(transform()->rotation().Inverse());
    Matrix4x4 translation;
    const Vector3 p = transform()->position();
    translation.at(0, 3) = -p.x;
    translation.at(1, 3) = -p.y;
    translation.at(2, 3) = -p.z;
    return rotation * translation;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Half extents: size 5 with aspect 2 shows x from -10 to 10 and y from -5 to 5.
        const float h = orthographicSize;
        const float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = transform()->rotation().Inverse() * (world - transform()->position());
    float nx;
    float ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * aspect());
        ny = v.y / orthographicSize;
    } else {
        // t is half the view's height at depth 1. With a 90 degree field of view t is 1, so at
        // aspect 2 a view-space point (5, 0, 10) gives nx = 5 / 20 = 0.25 and viewport x = 0.625.
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        const float z = SafeDepth(v.z);
        nx = v.x / (z * t * aspect());
        ny = v.y / (z * t);
    }
    // Returns the true depth, not the adjusted one. A negative z marks a point behind the camera,
    // whose x and y come out mirrored by the division, so callers must test z before using them.
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    Vector3 v;
    if (orthographic) {
        v = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Undoes the division by depth in WorldToViewportPoint, so viewport.z must be a real
        // distance. At z = 0 every perspective point collapses onto the camera's position.
        v = {nx * viewport.z * t * aspect(), ny * viewport.z * t, viewport.z};
    }
    return transform()->position() + transform()->rotation() * v;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are all parallel; only their start differs.
    if (orthographic) return Ray(nearPoint, transform()->forward());
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    // The two points lie on one line through the eye, so their difference points away from the
    // camera while farClipPlane is beyond nearClipPlane.
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Property("aspect", &Camera::aspect)
        .Property("pixelWidth", &Camera::pixelWidth)
        .Property("pixelHeight", &Camera::pixelHeight)
        .StaticProperty("main", &Camera::main)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
}

}  // namespace velkor
