/*
 * Builds, combines, inverts and applies transforms for column vectors, so in a * b it is b that
 * acts first. A new matrix is the identity; Rotate, TRS and Ortho rely on that and overwrite just
 * the entries they need, while Perspective has to clear it first. Points go through MultiplyPoint,
 * which adds the translation and divides by w; directions go through MultiplyVector, which does
 * neither.
 */
#pragma once
// Column-major 4x4 matrix (m[column * 4 + row]), as OpenGL expects it.

#include <array>
#include <cmath>

#include "platform/math/Quaternion.h"

namespace velkor {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }

    // Indices aren't checked. The translation sits in column 3, so at(0, 3) is m[12].
    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    [[nodiscard]] float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

    Matrix4x4 operator*(const Matrix4x4& b) const {
        // The product is gathered in a separate matrix because each entry needs whole rows and
        // columns of the operands, which must stay unchanged until the end; m = m * m therefore
        // works.
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * b.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }

    [[nodiscard]] Vector3 MultiplyPoint(Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // An affine matrix gives w = 1, so the division changes nothing; after Perspective w is
        // the view depth. A point with w near zero has no finite projection and comes back
        // undivided instead of as infinities.
        return std::fabs(w) > 1e-12f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }
    // Uses the upper 3x3 part, so translation has no effect. Under a non-uniform scale a surface
    // normal passed through here doesn't stay perpendicular to its surface.
    [[nodiscard]] Vector3 MultiplyVector(Vector3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }

    // Expects a unit quaternion and doesn't normalise; another length would distort the result.
    // For 90 degrees about y, y = w = 0.7071, so at(0, 2) is 1 and at(2, 2) is 0: +z turns to +x.
    static Matrix4x4 Rotate(Quaternion q) {
        Matrix4x4 r;
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        r.at(0, 0) = 1 - 2 * (y * y + z * z);
        r.at(0, 1) = 2 * (x * y - w * z);
        r.at(0, 2) = 2 * (x * z + w * y);
        r.at(1, 0) = 2 * (x * y + w * z);
        r.at(1, 1) = 1 - 2 * (x * x + z * z);
        r.at(1, 2) = 2 * (y * z - w * x);
        r.at(2, 0) = 2 * (x * z - w * y);
        r.at(2, 1) = 2 * (y * z + w * x);
        r.at(2, 2) = 1 - 2 * (x * x + y * y);
        return r;
    }
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r = Rotate(q);
        for (int row = 0; row < 3; ++row) {
            // Scaling the columns equals multiplying by the scale matrix on the right, so a point
            // is scaled along its local axes, then rotated, then moved. Scaling the rows would
            // stretch along the parent's axes instead.
            r.at(row, 0) *= s.x;
            r.at(row, 1) *= s.y;
            r.at(row, 2) *= s.z;
        }
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    // Perspective projection for a left-handed view space looking along +z, to GL clip space.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
        Matrix4x4 r;
        // The cotangent of half the vertical angle: 90 degrees gives 1 / tan(45) = 1.
        float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
        // The identity's 1 at (3, 3) would otherwise remain and make w = z + 1.
        r.m.fill(0.0f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // Together with the next entry this maps nearPlane to -1 and farPlane to +1 after the
        // division. With planes 1 and 3 the entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, z
        // = 3 gives (6 - 3) / 3 = 1. Equal planes divide by zero.
        r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
        // Puts the view z into w. It is positive because the view looks along +z.
        r.at(3, 2) = 1.0f;
        return r;
    }
    // Maps each range linearly to [-1, 1]; with left 0 and right 1920, x = 0 lands on -1 and x =
    // 1920 on +1. The z scale is positive because depth grows along +z. The last row stays that of
    // the identity, so w is 1. A range of zero width divides by zero.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
        Matrix4x4 r;
        r.at(0, 0) = 2.0f / (right - left);
        r.at(1, 1) = 2.0f / (top - bottom);
        r.at(2, 2) = 2.0f / (farPlane - nearPlane);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
    // Inverse of a general matrix; returns identity when singular.
    [[nodiscard]] Matrix4x4 inverse() const;
};

// Fills inv with the adjugate, the transposed cofactors, and divides it by the determinant. The
// same index pattern serves row-major and column-major storage, because the inverse of a transpose
// is the transpose of the inverse.
inline Matrix4x4 Matrix4x4::inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix is the determinant, so four finished
    // cofactors are reused.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // The limit is absolute, so a very small scale counts as singular too: a uniform scale of 1e-7
    // has determinant 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) return r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace velkor
