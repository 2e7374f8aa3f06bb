#pragma once
// Plain data exchanged with PhysicsWorld: ids, the definitions bodies and shapes are made from, and
// what queries and contact reports hand back. Nothing here owns a world object.
//
// Units: world units, seconds, kilograms. Angular velocities are radians per second. Every position,
// direction and velocity is in world space unless its comment says "local", which means the body's own
// frame before scale (the frame a Transform's local coordinates describe).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor::physics {

// Generational handles. A default-constructed id is null; an id goes stale once its target is destroyed
// (or its slot reused) and every world call then treats it as absent: setters do nothing, getters
// return defaults.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 only for the null id

    [[nodiscard]] constexpr bool IsNull() const noexcept { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 only for the null id

    [[nodiscard]] constexpr bool IsNull() const noexcept { return generation == 0; }
    constexpr bool operator==(const ShapeId&) const = default;
    constexpr auto operator<=>(const ShapeId&) const =
        default;  // NOLINT(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
};

struct JointId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 only for the null id

    [[nodiscard]] constexpr bool IsNull() const noexcept { return generation == 0; }
    constexpr bool operator==(const JointId&) const = default;
};

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class BodyType : uint8_t {
    Static,     // a collider without a rigidbody: never moves by itself, SetPose teleports it
    Dynamic,    // simulated: gravity, forces, contacts
    Kinematic,  // moved only by SetPose; pushes dynamic bodies with the velocity its move implies
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh };

enum class ForceMode : uint8_t {
    Force,           // newtons, spread over the next Step (delta v = F / m * dt)
    Acceleration,    // like Force but ignores mass (delta v = a * dt)
    Impulse,         // newton-seconds, applied at once (delta v = J / m)
    VelocityChange,  // applied at once, ignores mass (delta v = value)
};

// Whether queries see trigger shapes.
enum class QueryTriggers : uint8_t { Ignore, Collide };

// Triangle soup shared by every shape that uses it. Indices are three per triangle, into vertices,
// which are in the shape's local frame (before the shape's center and the body's scale are applied).
// Solid meshes are meant for static and kinematic bodies. A mesh never touches another mesh; on a
// dynamic body it collides with boxes, spheres and capsules and has the inertia of its bounding box.
// A body holding several solid meshes may name the first of them in contacts with any of them.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
};

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center{};       // local; offsets the shape from the body origin
    Vector3 size{1, 1, 1};  // box: full edge lengths along the local axes
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule: full length including both caps (clamped to >= 2 * radius)
    int direction = 1;      // capsule: local axis it runs along, 0 = x, 1 = y, 2 = z
    std::shared_ptr<const TriangleMesh> mesh;  // mesh shapes only; the world keeps a reference
    bool enabled = true;     // a disabled shape takes part in nothing: no contacts, no queries
    bool isTrigger = false;  // reports overlaps, never pushes
    uint64_t userData = 0;   // handed back in contacts and query hits (e.g. the owning collider)

    static ShapeDesc Box(Vector3 center, Vector3 size) {
        ShapeDesc d;
        d.type = ShapeType::Box;
        d.center = center;
        d.size = size;
        return d;
    }
    static ShapeDesc Sphere(Vector3 center, float radius) {
        ShapeDesc d;
        d.type = ShapeType::Sphere;
        d.center = center;
        d.radius = radius;
        return d;
    }
    static ShapeDesc Capsule(Vector3 center, float radius, float height, int direction = 1) {
        ShapeDesc d;
        d.type = ShapeType::Capsule;
        d.center = center;
        d.radius = radius;
        d.height = height;
        d.direction = direction;
        return d;
    }
    static ShapeDesc Mesh(std::shared_ptr<const TriangleMesh> mesh) {
        ShapeDesc d;
        d.type = ShapeType::Mesh;
        d.mesh = std::move(mesh);
        return d;
    }
};

// Where a body is. Scale is the lossy world scale of the owning object: boxes and meshes scale per
// axis, a sphere takes the largest axis, a capsule its own axis for the length and the larger of the
// other two for the radius. Shape centers scale per axis as well.
struct Pose {
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
};

// Per-axis locks, in world axes.
struct AxisLocks {
    bool x = false, y = false, z = false;

    [[nodiscard]] constexpr bool Any() const noexcept { return x || y || z; }
    constexpr bool operator==(const AxisLocks&) const = default;
};

// A force applied at every Step to a dynamic body, as a constant-force component does. The relative
// parts are in the body's local frame and turn with it.
struct ConstantForce {
    Vector3 force{};
    Vector3 relativeForce{};
    Vector3 torque{};
    Vector3 relativeTorque{};

    [[nodiscard]] bool IsZero() const noexcept {
        return force == Vector3{} && relativeForce == Vector3{} && torque == Vector3{} &&
               relativeTorque == Vector3{};
    }
};

struct BodyDesc {
    BodyType type = BodyType::Static;
    Pose pose;
    int layer = 0;          // 0..31
    uint64_t userData = 0;  // handed back in contacts and query hits (e.g. the owning object)
    bool enabled = true;    // a disabled body is out of the world entirely but keeps its state

    // Rigidbody settings; kept but unused while the body is static.
    float mass = 1.0f;          // kilograms, at least 1e-4
    float drag = 0.0f;          // per step: v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    AxisLocks freezePosition;
    AxisLocks freezeRotation;

    std::vector<ShapeDesc> shapes;  // created in this order; see PhysicsWorld::GetShapes
};

// A joint holds two bodies together at a point. Each body carries a frame (position and rotation in
// the body's local frame, before scale); the solver keeps the two frames' origins together and limits
// how far their axes may turn apart. The frames' x axis is the twist axis of a cone-twist joint and
// the axis a hinge turns about.
enum class JointType : uint8_t {
    ConeTwist,  // a shoulder or hip: swings within a cone about x, twists about x within a limit
    Hinge,      // an elbow or knee: turns about x only, between two angles
};

struct JointFrame {
    Vector3 position{};
    Quaternion rotation{};
};

struct JointDesc {
    JointType type = JointType::ConeTwist;
    BodyId bodyA, bodyB;
    JointFrame frameA, frameB;
    // Cone-twist: the cone's half angle and the twist's half range, in degrees.
    float swingLimit = 45.0f;
    float twistLimit = 20.0f;
    // Hinge: the range of the angle of B's frame against A's about x, in degrees.
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
};

// What a ray or overlap found.
struct RaycastHit {
    BodyId body;
    ShapeId shape;
    uint64_t bodyUserData = 0;
    uint64_t shapeUserData = 0;
    Vector3 point{};
    Vector3 normal{};       // surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;  // from the ray origin along its (normalised) direction
};

struct OverlapHit {
    BodyId body;
    ShapeId shape;
    uint64_t bodyUserData = 0;
    uint64_t shapeUserData = 0;
};

// Axis-aligned box in world space. An empty box (disabled shape, body without shapes) has
// min == max at the body position.
struct Bounds {
    Vector3 min{};
    Vector3 max{};

    [[nodiscard]] Vector3 Center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 Size() const { return max - min; }
};

enum class ContactKind : uint8_t {
    Trigger,    // at least one of the two shapes is a trigger
    Collision,  // both shapes are solid
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// One change (or continuation) of contact between two shapes, reported after a Step. Shape a is the
// one with the smaller ShapeId, so a pair keeps its order from enter to exit. The ids of an exit may
// already be stale (the shape was destroyed); the user data fields still carry what they held.
struct ContactEvent {
    ContactKind kind = ContactKind::Trigger;
    ContactPhase phase = ContactPhase::Enter;
    ShapeId shapeA, shapeB;
    BodyId bodyA, bodyB;
    uint64_t shapeUserDataA = 0, shapeUserDataB = 0;
    uint64_t bodyUserDataA = 0, bodyUserDataB = 0;

    // Collision enter and stay only (zero otherwise): the deepest contact point, midway between the
    // two surfaces; the normal pointing from b towards a (the way a is pushed out); and a's linear
    // velocity minus b's as they were when the step began, i.e. before the contact was resolved.
    Vector3 point{};
    Vector3 normal{};
    Vector3 relativeVelocity{};
};

}  // namespace velkor::physics
