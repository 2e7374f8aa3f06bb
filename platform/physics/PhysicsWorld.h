#pragma once
// The physics world: rigid bodies, colliders, triggers, contact reports and queries on Bullet.
//
// One world serves every loaded scene. It speaks in ids and plain structs (PhysicsTypes.h) so the
// engine's Rigidbody / Collider components can wrap it: a game object with colliders is one body, each
// collider one shape of it, and the rigidbody decides the body type.
//
// Frame of use, once per fixed step:
//   1. push the poses of objects moved through their transform (SetPose),
//   2. Step(dt)       - exactly one simulation step of dt seconds, no substeps,
//   3. read back the poses of dynamic bodies (GetPose) and dispatch Events().
//
// Contacts are found at the poses bodies have when the step begins (after the SetPose calls), then the
// solver runs and dynamic bodies move. A dynamic body that falls into a trigger during step n is
// therefore reported in step n + 1, the first step that starts with it inside.
//
// Pairs that are never considered (so they cost nothing and report nothing):
//   - two shapes of the same body;
//   - layers whose pair was switched off with SetLayerCollision;
//   - two bodies that are both static;
//   - two solid shapes unless at least one body is dynamic (kinematic-kinematic and kinematic-static
//     pairs neither collide nor report, as a kinematic body cannot be pushed).
// Triggers report against any enabled shape, trigger or solid, as long as one of the two bodies is a
// rigidbody (dynamic or kinematic). Two triggers report to each other.
// A trigger pair touches when the shapes overlap. A solid pair touches from the first contact point
// Bullet keeps, within its contact threshold (about 1 cm for bodies of a metre): the solver already
// stops the body on such a point, so the enter carries the impact velocity, not a body at rest.
//
// Determinism: no threads; the same sequence of calls gives bit-identical poses, events and hits.
// Everything here is single-threaded; call it from the game thread only.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace velkor::physics {

class PhysicsWorld {
   public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Data errors (a broken mesh, a layer out of range) are reported here once per call and the bad
    // part is skipped. The default writes a line to stderr.
    void SetLogger(std::function<void(const std::string&)> logger);

    // World settings.
    void SetGravity(Vector3 gravity);  // default (0, -9.81, 0)
    [[nodiscard]] Vector3 GetGravity() const;
    // Whether bodies on layers a and b may touch (contacts, triggers and physical response). Symmetric;
    // every pair starts enabled. Takes effect for pairs already touching at the next Step.
    void SetLayerCollision(int a, int b, bool collide);
    [[nodiscard]] bool GetLayerCollision(int a, int b) const;

    // Bodies. The world owns them until DestroyBody (or its own destruction).
    BodyId CreateBody(const BodyDesc& desc);
    // Shapes of the body are destroyed with it; pairs it was touching report exit at the next Step.
    void DestroyBody(BodyId body);
    [[nodiscard]] bool IsValid(BodyId body) const;
    [[nodiscard]] size_t BodyCount() const;

    // Teleports. For a kinematic body the move since the last Step also counts as its velocity during
    // the next Step, which is how it pushes dynamic bodies. A change of scale rebuilds the shapes.
    void SetPose(BodyId body, const Pose& pose);
    [[nodiscard]] Pose GetPose(BodyId body) const;

    // Switching keeps pose and shapes. Turning dynamic stops the body (zero velocities); turning
    // kinematic keeps it where it is without imparting the jump as a velocity.
    void SetBodyType(BodyId body, BodyType type);
    [[nodiscard]] BodyType GetBodyType(BodyId body) const;
    void SetBodyEnabled(BodyId body, bool enabled);
    [[nodiscard]] bool IsBodyEnabled(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    [[nodiscard]] int GetLayer(BodyId body) const;
    void SetBodyUserData(BodyId body, uint64_t userData);
    [[nodiscard]] uint64_t GetBodyUserData(BodyId body) const;

    // Rigidbody settings (see BodyDesc). Stored on static bodies too and used once they turn rigid.
    void SetMass(BodyId body, float mass);
    [[nodiscard]] float GetMass(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    [[nodiscard]] float GetDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float angularDrag);
    [[nodiscard]] float GetAngularDrag(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    [[nodiscard]] bool GetUseGravity(BodyId body) const;
    void SetFreezePosition(BodyId body, AxisLocks locks);
    [[nodiscard]] AxisLocks GetFreezePosition(BodyId body) const;
    void SetFreezeRotation(BodyId body, AxisLocks locks);
    [[nodiscard]] AxisLocks GetFreezeRotation(BodyId body) const;
    void SetConstantForce(BodyId body, const ConstantForce& force);
    [[nodiscard]] ConstantForce GetConstantForce(BodyId body) const;

    // Velocities of dynamic bodies; setting them on other bodies does nothing. A kinematic body reads as
    // the velocity its last move implied. Locked axes stay zero.
    void SetVelocity(BodyId body, Vector3 velocity);
    [[nodiscard]] Vector3 GetVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, Vector3 radiansPerSecond);
    [[nodiscard]] Vector3 GetAngularVelocity(BodyId body) const;
    // Velocity of the body's material at a world point (linear plus angular part).
    [[nodiscard]] Vector3 GetPointVelocity(BodyId body, Vector3 worldPoint) const;

    // Forces act on dynamic bodies only and wake them. Force and Acceleration are accumulated for the
    // next Step and then cleared; Impulse and VelocityChange change the velocity at once.
    void AddForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, Vector3 force, Vector3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);

    // Bodies that rest long enough fall asleep and wake when touched, pushed or moved.
    void Sleep(BodyId body);
    void WakeUp(BodyId body);
    [[nodiscard]] bool IsSleeping(BodyId body) const;

    // Joints between two bodies. A joint works while both bodies are enabled and at least one is
    // dynamic; the two bodies never collide with each other while it holds them. Destroying either
    // body destroys its joints. Joints are solved in the order they were created.
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    [[nodiscard]] bool IsValid(JointId joint) const;
    [[nodiscard]] size_t JointCount() const;
    // Where the joint's point is on each body, in world space (they drift apart under strain).
    [[nodiscard]] Vector3 GetJointAnchorA(JointId joint) const;
    [[nodiscard]] Vector3 GetJointAnchorB(JointId joint) const;

    // Shapes. AddShape returns a null id for a stale body.
    ShapeId AddShape(BodyId body, const ShapeDesc& desc);
    void RemoveShape(ShapeId shape);
    // Shape ids of the body in the order they were added; the span lasts until its shapes change.
    [[nodiscard]] std::span<const ShapeId> GetShapes(BodyId body) const;
    [[nodiscard]] bool IsValid(ShapeId shape) const;
    [[nodiscard]] BodyId GetShapeBody(ShapeId shape) const;
    // Replaces geometry and flags at once (the mesh reference too).
    void SetShapeDesc(ShapeId shape, const ShapeDesc& desc);
    [[nodiscard]] ShapeDesc GetShapeDesc(ShapeId shape) const;
    void SetShapeEnabled(ShapeId shape, bool enabled);
    [[nodiscard]] bool IsShapeEnabled(ShapeId shape) const;
    void SetShapeTrigger(ShapeId shape, bool isTrigger);
    [[nodiscard]] bool IsShapeTrigger(ShapeId shape) const;
    void SetShapeUserData(ShapeId shape, uint64_t userData);
    [[nodiscard]] uint64_t GetShapeUserData(ShapeId shape) const;

    // Simulation. A non-positive dt moves nothing and reports nothing.
    void Step(float dt);
    // Contacts of the last Step, ordered by (shapeA, shapeB, kind). Valid until the next Step.
    [[nodiscard]] const std::vector<ContactEvent>& Events() const;

    // Queries see enabled shapes of enabled bodies whose layer bit is set in layerMask. Directions need
    // not be normalised; a zero direction hits nothing. An infinite maxDistance is clamped to 1e6.
    // A ray starting inside a box, sphere or capsule does not report it; a mesh is a surface and is hit
    // from either side.
    [[nodiscard]] bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                               uint32_t layerMask = kAllLayers,
                               QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every shape the ray crosses, one hit per shape (its nearest), nearest first.
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                     uint32_t layerMask = kAllLayers,
                                                     QueryTriggers triggers = QueryTriggers::Collide) const;
    // Shapes touching or inside the sphere, ordered by ShapeId.
    [[nodiscard]] std::vector<OverlapHit> OverlapSphere(
        Vector3 center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggers triggers = QueryTriggers::Collide) const;

    // World-space axis-aligned bounds of a shape, or of all enabled shapes of a body.
    [[nodiscard]] Bounds GetBounds(ShapeId shape) const;
    [[nodiscard]] Bounds GetBounds(BodyId body) const;
    // The point of those bounds nearest to point (point itself when it is inside).
    [[nodiscard]] Vector3 ClosestPointOnBounds(ShapeId shape, Vector3 point) const;
    [[nodiscard]] Vector3 ClosestPointOnBounds(BodyId body, Vector3 point) const;

   private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velkor::physics
