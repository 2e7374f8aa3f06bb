#pragma once
// Where the directional light's shadow map looks: an orthographic view along the light's direction
// that covers the part of the camera's view nearer than a shadow distance, plus a margin towards the
// light for casters standing outside the view (a pillar whose shadow falls into it).
//
// The fit is a sphere around that slice of the camera's frustum, so its size does not change when
// the camera turns, and its centre is moved in whole shadow-map texels, so a still shadow edge stays
// on the same texels while the camera moves (no crawling edges). Testable without GL.
//
// Light space is left-handed like the camera's: x right, y up, +z the way the light travels;
// `viewProjection` maps it to GL clip space, where depth grows away from the light.

#include <span>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace velkor {

class Camera;
class Light;

struct ShadowFrustum {
    Matrix4x4 view;            // world to light space
    Matrix4x4 projection;      // light space to clip space
    Matrix4x4 viewProjection;  // projection x view
    Vector3 centre;            // world centre of the covered sphere (after snapping)
    float radius = 0.0f;       // half the width of the covered square, world units
    float texelSize = 0.0f;    // world units per shadow-map texel
    int resolution = 0;

    // Fits the light over the camera's view from its near plane out to `distance` (capped at the far
    // plane). `lightDirection` is the way the light travels (need not be normalised). `casterMargin`
    // is how far beyond the covered sphere towards the light casters are still caught.
    [[nodiscard]] static ShadowFrustum Fit(const Camera& camera, Vector3 lightDirection, float distance,
                                           int resolution, float casterMargin = kDefaultCasterMargin);
    // The same over any set of world points (the corners of a view slice, usually).
    [[nodiscard]] static ShadowFrustum FitPoints(std::span<const Vector3> points, Vector3 lightDirection,
                                                 int resolution, float casterMargin = kDefaultCasterMargin);

    // The eight corners of the camera's view between `nearDistance` and `farDistance` along its
    // forward axis: near plane bottom-left, bottom-right, top-left, top-right, then the far plane.
    static void ViewCorners(const Camera& camera, float nearDistance, float farDistance, Vector3 out[8]);

    // The rotation part of `view`: a basis whose z is the light's direction.
    [[nodiscard]] static Matrix4x4 LightRotation(Vector3 lightDirection);

    // Whether a frame drawn now shows this light's shadows: a directional light asking for them
    // while the quality level allows them (QualitySettings::shadows() and a shadow resolution).
    [[nodiscard]] static bool Wanted(const Light* light);

    static constexpr float kDefaultCasterMargin = 30.0f;
};

}  // namespace velkor
