/*
 * Composes, applies, converts and interpolates rotations stored as quaternions. Rotating a vector,
 * Inverse and Angle take unit length for granted and don't check it, so results built by hand need
 * normalized() first. Factories that take directions return the identity when one is too short to
 * normalise. Since q and -q are the same rotation, the blending functions flip a sign where needed
 * to follow the shorter arc. Slerp clamps t, whereas Lerp and SlerpUnclamped take it as given.
 */
#pragma once
// Rotations. The formulas are the usual Hamilton ones applied to our left-handed, y-up axes, which
// gives: +y turns +z towards +x, +x turns +y towards +z, +z turns +x towards +y. Euler angles
// (x, y, z) in degrees apply z, then x, then y about the world axes: q = qy * qx * qz.

#include <cmath>

#include "platform/math/Vector3.h"

namespace velkor {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Compares components, so q and -q differ here although Angle between them is 0.
    constexpr bool operator==(const Quaternion&) const = default;

    // In a * b the rotation b is applied first, then a; swapping them generally gives another
    // rotation.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quaternion& operator*=(Quaternion b) { return *this = *this * b; }

    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }

    [[nodiscard]] static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Too short to hold a direction, so no rotation is returned instead of a division by
        // almost zero.
        if (m < 1e-12f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    // The conjugate, which is the inverse just for unit length.
    [[nodiscard]] constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] static constexpr Quaternion Inverse(Quaternion q) { return q.Inverse(); }

    [[nodiscard]] static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        // normalized() returns an exact zero for a short axis, so comparing with 0 is enough.
        if (n.sqrMagnitude() == 0.0f) return identity();
        // Quaternions carry half the angle: 90 degrees about up gives {0, 0.7071, 0, 0.7071}.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    [[nodiscard]] static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    [[nodiscard]] static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Euler angles in degrees, each in [0, 360).
    [[nodiscard]] Vector3 eulerAngles() const;

    // Rotation whose +z looks along forward and whose +y is as close to up as possible.
    [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    [[nodiscard]] static Quaternion FromToRotation(Vector3 from, Vector3 to);
    [[nodiscard]] static float Angle(Quaternion a, Quaternion b) {
        // fabs treats q and -q alike, and the cap keeps rounding from pushing acos out of its
        // domain.
        float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
        // acos is imprecise near 1, so rotations less than about 0.16 degrees apart count as
        // equal.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    [[nodiscard]] static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    [[nodiscard]] static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        // Avoids dividing by zero below and lands exactly on the target once Angle reports no
        // difference.
        if (angle == 0.0f) return to;
        // The angle left becomes a fraction: 90 degrees apart with maxDegrees 30 gives t = 1/3.
        // The cap at 1 prevents overshoot.
        return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
    }
};

inline Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    const float r02 = 2.0f * (x * z + w * y);
    const float r12 = 2.0f * (y * z - w * x);
    const float r22 = 1.0f - 2.0f * (x * x + y * y);
    const float r10 = 2.0f * (x * y + w * z);
    const float r11 = 1.0f - 2.0f * (x * x + z * z);
    const float r00 = 1.0f - 2.0f * (y * y + z * z);
    const float r20 = 2.0f * (x * z - w * y);
    // r12 is -sin(x). Rounding can carry it just past 1, where asin would give NaN.
    float ex = std::asin(Mathf::Clamp(-r12, -1.0f, 1.0f));
    float ey = 0.0f, ez = 0.0f;
    if (std::fabs(r12) < 0.9999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Near x = 90 or -90 degrees the y and z turns share an axis and can't be told apart, so
        // the whole turn goes to y and z stays 0: Euler(90, 50, 20) reads back as about (90, 30,
        // 0).
        ey = std::atan2(-r20, r00);
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        // fmod keeps the sign, so -90 becomes 270. The next line snaps values just under 360 to 0,
        // which stops a tiny negative angle from reading as almost a full turn.
        if (d < 0.0f) d += 360.0f;
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // forward is parallel to up: pick any right axis perpendicular to forward.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        r = Vector3::Cross(r, f).normalized();
    }
    // Already of unit length, as f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component chosen to be well away from zero. A half turn
    // about y has trace -1 and w = 0, so the first formula would divide by zero; the m11 branch
    // gets s = 4 and y = 1.
    if (tr > 0.0f) {
        float s = std::sqrt(tr + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

inline Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, leaving no axis. A half
    // turn about some perpendicular does it; up replaces right when a runs along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The parts are sin(angle) along the axis and 1 + cos(angle), which normalising turns into the
    // sine and cosine of half the angle without trigonometry. At 90 degrees, 1 and 1 become 0.7071
    // each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

inline Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // A negative dot means b stands for the longer way round; its negation is the same rotation on
    // the near side.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) nears zero here, below about 3.6 degrees of rotation, and would spoil the
    // weights; the straight blend is practically the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

inline Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    // Repeated here because Lerp is also called directly. The blend cuts across the arc, so
    // normalising restores unit length but the turning speed isn't constant.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

}  // namespace velkor
