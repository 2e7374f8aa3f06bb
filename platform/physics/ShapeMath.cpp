/*
 * Does the geometry of collider shapes without keeping any state. ChainPose gathers the transforms
 * between a collider and its owner, and InAncestorFrame uses such a pose to restate the shape in
 * the owner's frame. WorldBounds and ClosestPointOnShape then take a shape with a pose and answer
 * in world space. Throughout, sizes use the absolute scale while centres keep its sign, so a
 * mirrored object has its shape on the other side but never a negative extent.
 */
#include "platform/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Transform.h"

namespace velkor::detail {

using physics::Pose;
using physics::ShapeDesc;
using physics::ShapeType;

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Compares signed values, so callers pass the result of Abs.
float MaxOf(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}

// Half extents of a box with half sizes h along the axes of q, in world axes.
Vector3 RotatedExtents(Quaternion q, Vector3 h) {
    // Each world axis sums what the three box axes project onto it. Half sizes (2, 1, 1) turned 45
    // degrees about z reach 0.707 * 2 + 0.707 * 1, about 2.12, along x.
    const Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
    return {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
            std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
            std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
}

Vector3 Axis(int i) {
    Vector3 a{};
    a[i] = 1.0f;
    return a;
}

// The order is scale, rotate, translate. With position (1, 0, 0), scale 2 and no rotation, local
// (3, 0, 0) lands at (7, 0, 0).
Vector3 Apply(const Pose& pose, Vector3 local) {
    return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

// A capsule's world segment and radius.
struct Segment {
    // The ends are the centres of the round caps, not the tips of the capsule.
    Vector3 a, b;
    float radius;
};
Segment CapsuleSegment(const ShapeDesc& d, const Pose& pose) {
    const int axis = std::clamp(d.direction, 0, 2);
    const Vector3 s = Abs(pose.scale);
    const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(d.radius) * radial;
    // Height includes both caps and is raised to at least the diameter, which keeps half from
    // going negative. Unscaled, radius 0.5 and height 2 give half = 0.5; height 0.6 is raised to
    // 1, half is 0 and the capsule is a sphere.
    const float total = std::max(std::fabs(d.height) * s[axis], 2.0f * r);
    const Vector3 c = Apply(pose, d.center);
    const Vector3 dir = pose.rotation * Axis(axis);
    const float half = total * 0.5f - r;
    return {c - dir * half, c + dir * half, r};
}

}  // namespace

Pose WorldPose(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

bool SamePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// Meshes are compared by pointer, so two meshes with equal contents count as different.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.type == b.type && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.mesh == b.mesh &&
           a.isTrigger == b.isTrigger;
}

Pose ChainPose(const Transform& t, const Transform& owner) {
    Pose p;
    // Stops before owner, whose own transform is left out; when t is the owner the result is the
    // default pose. A child at (1, 0, 0) under a parent at (0, 5, 0) with scale 2 ends at (2, 5,
    // 0).
    for (const Transform* x = &t; x && x != &owner; x = x->parent()) {
        const Quaternion r = x->localRotation();
        const Vector3 s = x->localScale();
        p.position = x->localPosition() + r * Vector3::Scale(s, p.position);
        p.rotation = r * p.rotation;
        p.scale = Vector3::Scale(s, p.scale);
    }
    return p;
}

bool IsIdentity(const Pose& p) {
    return SamePose(p, Pose{});
}

ShapeDesc InAncestorFrame(const ShapeDesc& local, const Pose& chain) {
    if (IsIdentity(chain)) return local;
    ShapeDesc d = local;
    const Vector3 s = Abs(chain.scale);
    d.center = Apply(chain, local.center);
    switch (local.type) {
        case ShapeType::Box:
            // The result has no rotation of its own, so this is the box enclosing the turned one.
            // A 90 degree turn about z makes size (4, 2, 2) into (2, 4, 2); angles in between
            // enlarge it.
            d.size = RotatedExtents(chain.rotation, Vector3::Scale(Abs(local.size), s) * 0.5f) * 2.0f;
            break;
        case ShapeType::Sphere:
            d.radius = std::fabs(local.radius) * MaxOf(s);
            break;
        case ShapeType::Capsule: {
            const int axis = std::clamp(local.direction, 0, 2);
            const Vector3 dir = Abs(chain.rotation * Axis(axis));
            // A capsule can only lie along x, y or z, so it snaps to the axis closest to its
            // turned direction; on a tie the lower index wins. Radius and height below still scale
            // by the original axis.
            int nearest = 0;
            for (int i = 1; i < 3; ++i)
                if (dir[i] > dir[nearest]) nearest = i;
            d.direction = nearest;
            d.radius = std::fabs(local.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            d.height = std::fabs(local.height) * s[axis];
            break;
        }
        case ShapeType::Mesh:
            if (local.mesh) {
                // Works on a copy because other shapes may share the mesh. Each call that gets
                // here makes a new one, so SameShape tells two such results apart even for equal
                // input.
                auto moved = std::make_shared<physics::TriangleMesh>(*local.mesh);
                for (Vector3& v : moved->vertices) v = Apply(chain, v + local.center);
                d.mesh = std::move(moved);
            }
            // The vertices already contain the centre; keeping it would shift the mesh twice.
            d.center = {};
            break;
    }
    return d;
}

Bounds WorldBounds(const ShapeDesc& d, const Pose& pose) {
    const Vector3 s = Abs(pose.scale);
    switch (d.type) {
        case ShapeType::Box: {
            const Vector3 half = Vector3::Scale(Abs(d.size), s) * 0.5f;
            return Bounds(Apply(pose, d.center), RotatedExtents(pose.rotation, half) * 2.0f);
        }
        case ShapeType::Sphere: {
            const float r = std::fabs(d.radius) * MaxOf(s);
            return Bounds(Apply(pose, d.center), Vector3{r, r, r} * 2.0f);
        }
        case ShapeType::Capsule: {
            const Segment seg = CapsuleSegment(d, pose);
            Bounds b;
            b.SetMinMax(Vector3::Min(seg.a, seg.b) - Vector3{seg.radius, seg.radius, seg.radius},
                        Vector3::Max(seg.a, seg.b) + Vector3{seg.radius, seg.radius, seg.radius});
            return b;
        }
        case ShapeType::Mesh: {
            if (!d.mesh || d.mesh->vertices.empty()) return Bounds(pose.position, {});
            // Starts from a real vertex, so the bounds do not stretch to include the world origin.
            Vector3 lo = Apply(pose, d.mesh->vertices.front() + d.center), hi = lo;
            for (const Vector3& v : d.mesh->vertices) {
                const Vector3 w = Apply(pose, v + d.center);
                lo = Vector3::Min(lo, w);
                hi = Vector3::Max(hi, w);
            }
            Bounds b;
            b.SetMinMax(lo, hi);
            return b;
        }
    }
    return Bounds(pose.position, {});
}

Vector3 ClosestPointOnShape(const ShapeDesc& d, const Pose& pose, Vector3 p) {
    switch (d.type) {
        case ShapeType::Box: {
            // In the box's rotated (unscaled) frame the scaled box is still axis-aligned.
            const Vector3 q = pose.rotation.Inverse() * (p - pose.position);
            const Vector3 c = Vector3::Scale(pose.scale, d.center);
            const Vector3 h = Vector3::Scale(Abs(d.size), Abs(pose.scale)) * 0.5f;
            // Clamps each axis on its own, so a point inside comes back unchanged. With c at zero
            // and h of (1, 1, 1), q = (3, 0.5, 0) becomes (1, 0.5, 0).
            const Vector3 clamped = Vector3::Max(c - h, Vector3::Min(c + h, q));
            return pose.position + pose.rotation * clamped;
        }
        case ShapeType::Sphere: {
            const Vector3 c = Apply(pose, d.center);
            const float r = std::fabs(d.radius) * MaxOf(Abs(pose.scale));
            const Vector3 off = p - c;
            const float len = off.magnitude();
            // The inside test also covers p at the centre, where len is 0 and the division would
            // fail.
            return len <= r ? p : c + off * (r / len);
        }
        case ShapeType::Capsule: {
            const Segment seg = CapsuleSegment(d, pose);
            const Vector3 ab = seg.b - seg.a;
            const float len2 = ab.sqrMagnitude();
            // t is the nearest place on the segment, from 0 at a to 1 at b. A capsule shrunk to a
            // sphere has no length, so t stays 0 to avoid dividing by zero.
            const float t = len2 > 0.0f ? std::clamp(Vector3::Dot(p - seg.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const Vector3 axisPoint = seg.a + ab * t;
            const Vector3 off = p - axisPoint;
            const float len = off.magnitude();
            return len <= seg.radius ? p : axisPoint + off * (seg.radius / len);
        }
        case ShapeType::Mesh:
            // For a mesh the answer is a point of its world bounds, which may lie off the surface.
            return WorldBounds(d, pose).ClosestPoint(p);
    }
    return p;
}

}  // namespace velkor::detail
