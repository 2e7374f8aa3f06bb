#include "platform/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"

namespace velkor {

Matrix4x4 ShadowFrustum::LightRotation(Vector3 lightDirection) {
    Vector3 forward = lightDirection.normalized();
    if (forward.sqrMagnitude() < 0.5f) forward = Vector3{0.0f, -1.0f, 0.0f};
    // Any up that is not along the light will do; world up unless the light falls straight down.
    const Vector3 up = std::fabs(forward.y) > 0.99f ? Vector3{0.0f, 0.0f, 1.0f} : Vector3{0.0f, 1.0f, 0.0f};
    const Vector3 right = Vector3::Cross(up, forward).normalized();
    const Vector3 trueUp = Vector3::Cross(forward, right);
    Matrix4x4 r;
    const Vector3 rows[3] = {right, trueUp, forward};
    for (int i = 0; i < 3; ++i) {
        r.at(i, 0) = rows[i].x;
        r.at(i, 1) = rows[i].y;
        r.at(i, 2) = rows[i].z;
    }
    return r;
}

void ShadowFrustum::ViewCorners(const Camera& camera, float nearDistance, float farDistance, Vector3 out[8]) {
    const float depths[2] = {nearDistance, farDistance};
    int i = 0;
    for (float z : depths)
        for (float vy : {0.0f, 1.0f})
            for (float vx : {0.0f, 1.0f}) out[i++] = camera.ViewportToWorldPoint(Vector3{vx, vy, z});
}

ShadowFrustum ShadowFrustum::FitPoints(std::span<const Vector3> points, Vector3 lightDirection,
                                       int resolution, float casterMargin) {
    ShadowFrustum f;
    f.resolution = std::max(resolution, 4);
    const Matrix4x4 rotation = LightRotation(lightDirection);
    f.view = rotation;

    Vector3 centre{};
    for (const Vector3& p : points) centre += p;
    if (!points.empty()) centre = centre / static_cast<float>(points.size());
    float radius = 0.0f;
    for (const Vector3& p : points) radius = std::max(radius, Vector3::Distance(p, centre));
    // Rounded up so float noise in the corners does not change the texel size from frame to frame.
    radius = std::max(std::ceil(radius * 16.0f) / 16.0f, 0.0625f);

    // Whole texels in light space: the map's grid stays put in the world while the centre moves.
    // Snapping shifts the square by up to a texel, so it is a texel wider on each side than the
    // sphere.
    const float texel = 2.0f * radius / static_cast<float>(f.resolution - 2);
    const float half = radius + texel;
    Vector3 c = rotation.MultiplyPoint(centre);
    c.x = std::round(c.x / texel) * texel;
    c.y = std::round(c.y / texel) * texel;

    f.projection = Matrix4x4::Ortho(c.x - half, c.x + half, c.y - half, c.y + half,
                                    c.z - radius - std::max(casterMargin, 0.0f), c.z + radius);
    f.viewProjection = f.projection * f.view;
    f.centre = rotation.inverse().MultiplyPoint(c);
    f.radius = half;
    f.texelSize = texel;
    return f;
}

ShadowFrustum ShadowFrustum::Fit(const Camera& camera, Vector3 lightDirection, float distance, int resolution,
                                 float casterMargin) {
    const float nearDistance = camera.nearClipPlane;
    const float farDistance = std::max(std::min(distance, camera.farClipPlane), nearDistance + 0.01f);
    Vector3 corners[8];
    ViewCorners(camera, nearDistance, farDistance, corners);
    return FitPoints(corners, lightDirection, resolution, casterMargin);
}

bool ShadowFrustum::Wanted(const Light* light) {
    return light && light->type == LightType::Directional && light->shadows && light->intensity > 0.0f &&
           QualitySettings::shadows() && QualitySettings::shadowResolution() > 0;
}

}  // namespace velkor
