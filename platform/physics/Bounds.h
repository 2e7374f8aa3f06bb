/*
 * Stores a box as center and half extents and derives min, max and size from them on each call, so
 * there is no second copy to keep in step. Setters for a single face and both Encapsulate
 * overloads go through SetMinMax, which rebuilds the two stored vectors from opposite corners. The
 * JSON traits at the end use the full size rather than the extents.
 */
#pragma once
// An axis-aligned box in world space, as colliders report it: a center and the half extents.

#include <algorithm>
#include <cmath>

#include "platform/core/Value.h"
#include "platform/math/Vector3.h"

namespace velkor {

class Bounds {
   public:
    constexpr Bounds() = default;
    // Takes full edge lengths: size (2, 4, 6) is stored as extents (1, 2, 3).
    constexpr Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5f) {}

    [[nodiscard]] constexpr Vector3 center() const { return center_; }
    void set_center(Vector3 c) { center_ = c; }
    [[nodiscard]] constexpr Vector3 extents() const { return extents_; }
    void set_extents(Vector3 e) { extents_ = e; }
    [[nodiscard]] constexpr Vector3 size() const { return extents_ * 2.0f; }
    void set_size(Vector3 s) { extents_ = s * 0.5f; }
    [[nodiscard]] constexpr Vector3 min() const { return center_ - extents_; }
    // Moves one face and keeps the opposite one: a box from 0 to 4 given a min of 2 ends with
    // center 3 and extent 1.
    void set_min(Vector3 m) { SetMinMax(m, max()); }
    [[nodiscard]] constexpr Vector3 max() const { return center_ + extents_; }
    void set_max(Vector3 m) { SetMinMax(min(), m); }
    // lo must not exceed hi on any axis. Nothing sorts them, and a negative extent makes Contains
    // false for every point.
    void SetMinMax(Vector3 lo, Vector3 hi) {
        extents_ = (hi - lo) * 0.5f;
        // Uses the extents just computed, so this has to come second.
        center_ = lo + extents_;
    }

    // Points on the faces count as inside.
    [[nodiscard]] bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // The point of the box nearest to p (p itself when inside).
    [[nodiscard]] Vector3 ClosestPoint(Vector3 p) const {
        return Vector3::Max(min(), Vector3::Min(max(), p));
    }
    // Zero for a point inside or on a face; a point 3 off in x and 4 off in y gives 25.
    [[nodiscard]] float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    // Touching counts as overlap: 0 to 1 and 1 to 2 intersect.
    [[nodiscard]] bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Two opposite corners are enough for an axis-aligned box. A default Bounds is a point at the
    // origin, so growing one keeps the origin inside.
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // Grows the size by amount along every axis (the extents by half of it).
    void Expand(float amount) { extents_ += Vector3{amount, amount, amount} * 0.5f; }

    constexpr bool operator==(const Bounds&) const = default;

   private:
    Vector3 center_{};
    Vector3 extents_{};
};

// Written as { "center": [x, y, z], "size": [x, y, z] }.
template <>
struct ValueTraits<Bounds> {
    static Json ToJson(const Bounds& b) {
        return Json{{"center", ValueTraits<Vector3>::ToJson(b.center())},
                    {"size", ValueTraits<Vector3>::ToJson(b.size())}};
    }
    static void FromJson(const Json& j, Bounds& b, ValueContext& ctx) {
        if (!j.is_object())
            throw ValueError("expected { \"center\": [x, y, z], \"size\": [x, y, z] }, got " + j.dump());
        // Starting from the current values lets a missing key keep what b had. b is assigned only
        // after the loop, so a throw leaves it unchanged.
        Vector3 c = b.center(), s = b.size();
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "center")
                ValueTraits<Vector3>::FromJson(it.value(), c, ctx);
            else if (it.key() == "size")
                ValueTraits<Vector3>::FromJson(it.value(), s, ctx);
            else
                throw ValueError("unknown field \"" + it.key() + "\"", "/" + it.key());
        }
        b = Bounds(c, s);
    }
    static void Copy(Bounds& d, const Bounds& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
