#include "platform/render/FrustumPlanes.h"

#include <cmath>

namespace velkor {

FrustumPlanes FrustumPlanes::FromViewProjection(const Matrix4x4& m) {
    // A point is inside when row3 . p +- rowK . p >= 0 for each of the rows x, y and z.
    FrustumPlanes f;
    int i = 0;
    for (int row = 0; row < 3; ++row)
        for (float sign : {1.0f, -1.0f}) {
            float a[4];
            for (int c = 0; c < 4; ++c) a[c] = m.at(3, c) + sign * m.at(row, c);
            const float length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            Plane& p = f.planes_[static_cast<size_t>(i++)];
            if (length > 1e-20f) {
                p.normal = Vector3{a[0], a[1], a[2]} / length;
                p.offset = a[3] / length;
            } else {
                // A degenerate plane (a broken matrix) keeps everything.
                p.normal = Vector3{};
                p.offset = 1.0f;
            }
        }
    return f;
}

bool FrustumPlanes::Intersects(Vector3 centre, float radius) const {
    for (const Plane& p : planes_)
        if (Vector3::Dot(p.normal, centre) + p.offset < -radius) return false;
    return true;
}

}  // namespace velkor
