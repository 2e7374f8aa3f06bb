/*
 * Wraps a Bullet dynamics world behind slot-and-generation ids, so callers hold small values while
 * the Bullet objects stay owned here. Bodies, shapes and joints live in vectors of records inside
 * State; destroying one frees its slot for reuse and raises its generation, which makes old ids
 * fail lookup. Setters write the record first and then either adjust the live Bullet object or go
 * through Rebuild. Step applies drag and stored forces, matches constraints to their bodies, runs
 * Bullet once, copies poses back and turns contact manifolds into events. Queries run against
 * Bullet's boxes as the last Step or SetPose left them, and map each hit back to a shape slot
 * through the user indices.
 */
#include "platform/physics/PhysicsWorld.h"

// How a body maps onto Bullet:
//   - a static body gives every enabled shape its own btCollisionObject ("own proxy");
//   - a rigidbody is one btRigidBody carrying its enabled solid shapes (or, when it has none, its
//     enabled triggers, so a trigger-only arrow is a single object). One shape is used directly with
//     the body's Bullet origin moved to the shape's center, which also puts the center of mass there;
//     several go into a compound around the body origin. Triggers left over (a rigidbody with solid
//     shapes and triggers) get own proxies that follow the body.
// Every Bullet object carries: user index = body slot, user index 2 = shape slot, or kCompoundProxy /
// kEmptyProxy for a rigid body whose shape is a compound / nothing.
// Trigger proxies are objects with CF_NO_CONTACT_RESPONSE, so a pair is a trigger pair exactly when
// either object has that flag.
//
// Any change to a body's shapes, type or scale rebuilds its Bullet side (Rebuild): rare operations,
// and one path keeps every combination consistent. Pairs that must not exist are refused by the
// broadphase filter (PairAllowed), so they never reach the narrowphase; a change that affects the filter
// re-inserts the proxies concerned.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletShape.h"
#include "platform/physics/ContactTracker.h"

namespace velkor::physics {

using detail::FromBt;
using detail::MakeTransform;
using detail::ToBt;

namespace {

// Marks the absence of a slot: a dead shape's body, a body outside dynamicBodies, or a contact
// that ResolveShape cannot assign.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Both proxy tags are negative, so a tag of zero or more can be read directly as a shape slot.
constexpr int kCompoundProxy = -1;
constexpr int kEmptyProxy = -2;
// Floor for a dynamic body's mass. Bullet treats a mass of 0 as immovable, so a body given 0 or a
// negative mass is simulated with this instead.
constexpr float kMinMass = 1e-4f;
// Keeps the ray's end point finite when a caller passes infinity: infinity times a zero direction
// component would give NaN.
constexpr float kMaxRayDistance = 1e6f;
// A manifold point counts as touching at or below these separations. Triggers need a real overlap.
// Solid pairs count from the first point Bullet keeps (within its contact breaking threshold, 1-2 cm for
// bodies of a metre): the solver already acts on such a speculative point and stops the body at the
// surface within that step, so waiting for penetration would report the impact a step late and at rest.
constexpr float kTriggerTouch = 0.0f;
// Large enough to accept every distance a manifold point can hold, so for solid pairs the test in
// CollectContacts only looks for the smallest one.
constexpr float kCollisionTouch = 1e30f;
// Bullet's defaults (0.8 m/s) would put slowly walking bodies to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr int kManifoldPool = 8192;
constexpr int kAlgorithmPool = 8192;

// Turns locks into per-axis multipliers, 0 for a locked axis and 1 for a free one. With only x
// locked the result is (0, 1, 1).
btVector3 Factor(AxisLocks locks) {
    return {locks.x ? 0.0f : 1.0f, locks.y ? 0.0f : 1.0f, locks.z ? 0.0f : 1.0f};
}

// Skips 0 when the counter wraps: 0xFFFFFFFF becomes 0 and then 1. Records also start at 1, so an
// id with generation 0 can never match a record.
void BumpGeneration(uint32_t& generation) {
    if (++generation == 0) generation = 1;
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Gives the axis-aligned box around a rotated one. A box with half extents (2, 1, 1) turned 90
// degrees about z has its x axis along y, so the world half extents come out as (1, 2, 1). Only
// rotation and position are applied, so the box passed in must already include the body's scale.
Bounds WorldBounds(const detail::LocalBox& box, const Pose& pose) {
    const Quaternion q = pose.rotation;
    const Vector3 c = pose.position + q * box.center;
    // Extents of a rotated box: |R| * e.
    const Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
    const Vector3 e = box.halfExtents;
    const Vector3 ext{std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
                      std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
                      std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z};
    return {c - ext, c + ext};
}

}  // namespace

namespace detail {

// One slot of State::shapes. The record outlives the shape it describes and is handed out again
// through freeShapes; apart from generation, its contents count only while alive is true.
struct ShapeRec {
    uint32_t generation = 1;
    bool alive = false;
    // Slot of the owning body, not a full id. That is enough because DestroyBody frees a body's
    // shapes together with the body.
    uint32_t body = kNone;
    ShapeDesc desc;
    // Holds the Bullet shape that the own proxy, the rigid body or the compound points at, so
    // those must be out of the world before it is rebuilt or reset.
    detail::BulletShape geom;
    bool geomDirty = true;                      // desc changed since geom was built
    std::unique_ptr<btCollisionObject> object;  // own proxy; kept for reuse when not in the world
    // Rebuild's decision that this shape needs its own object. objectInWorld below records whether
    // that object is inserted at the moment; the two differ while the body is disabled.
    bool wantsOwnProxy = false;
    bool objectInWorld = false;
};

// One slot of State::bodies. The settings here are the source of truth, and Rebuild derives the
// Bullet members further down from them, so a setting must be stored here even when no rigid body
// exists to receive it.
struct BodyRec {
    uint32_t generation = 1;
    bool alive = false;
    BodyType type = BodyType::Static;
    int layer = 0;
    uint64_t userData = 0;
    bool enabled = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    AxisLocks freezePosition;
    AxisLocks freezeRotation;
    ConstantForce constantForce;
    Pose pose;  // authoritative; dynamic bodies refresh it from Bullet after each Step
    std::vector<ShapeId> shapes;

    std::unique_ptr<btRigidBody> rigid;  // dynamic and kinematic bodies only
    // Tracks membership separately from existence, because a disabled body keeps its btRigidBody
    // but leaves the world.
    bool rigidInWorld = false;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<uint32_t> carried;  // shape slots the rigid body carries, by compound child index
    Vector3 comOffset{};            // body frame (scaled): Bullet origin = pose * comOffset
    bool hasOwnProxies = false;     // a rigid body with trigger proxies following it
    // Linear velocity at the start of the Step, before drag and the solver change it. Contact
    // events report impact speed from this value.
    Vector3 preStepVelocity{};
    // Sum of the AddTorque calls made in Acceleration mode since the last Step. It waits here
    // because the conversion to velocity needs the step's dt.
    Vector3 pendingAngularAcceleration{};
    uint32_t dynamicIndex = kNone;  // position in State::dynamicBodies
};

// A joint's description plus the constraint currently built from it. The description persists
// while either body is disabled, static or being rebuilt; the constraint comes and goes with
// SyncJoints and DropConstraintsOf.
struct JointRec {
    uint32_t generation = 1;
    bool alive = false;
    JointDesc desc;
    std::unique_ptr<btTypedConstraint> constraint;  // in the world while both bodies are
    const btRigidBody* builtA = nullptr;            // the Bullet bodies and centres it was built for
    const btRigidBody* builtB = nullptr;
    // Joint frames are handed to Bullet relative to each body's comOffset, so a constraint built
    // for an earlier offset is stale even if the btRigidBody is the same.
    Vector3 builtComA{}, builtComB{};
};

}  // namespace detail

using detail::BodyRec;
using detail::JointRec;
using detail::ShapeRec;

struct PhysicsWorld::State {
    // Refuses pairs before they reach the narrowphase.
    struct PairFilter final : btOverlapFilterCallback {
        // Points back at the enclosing State, whose bodies and layerMatrix decide each pair.
        const State* state = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return state->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    // Declaration order matters here. Members are destroyed in reverse, so the world goes before
    // the solver, broadphase, dispatcher and configuration it was given as raw pointers.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;
    // A btRigidBody must have a shape, so one that carries no usable shape shares this one.
    // PairAllowed and QueryAccepts refuse such a body by its kEmptyProxy tag.
    std::unique_ptr<btEmptyShape> emptyShape;
    // The sphere and its object are reused by OverlapSphere, which resizes and moves them even
    // though it is const. Two overlap queries on one world must therefore not run at the same
    // time.
    std::unique_ptr<btSphereShape> querySphere;
    std::unique_ptr<btCollisionObject> queryObject;

    std::vector<BodyRec> bodies;
    // Used as a stack: the slot freed last is handed out first.
    std::vector<uint32_t> freeBodies;
    std::vector<ShapeRec> shapes;
    std::vector<uint32_t> freeShapes;
    std::vector<uint32_t> dynamicBodies;  // enabled dynamic bodies, for the per-step passes
    std::vector<JointRec> joints;
    std::vector<uint32_t> freeJoints;
    // Counts live joints only, whereas joints.size() also includes freed slots. Step uses it to
    // skip SyncJoints when there is nothing to do.
    size_t jointCount = 0;
    size_t bodyCount = 0;
    // Bit b of row a says whether layers a and b collide. SetLayerCollision writes both rows, so
    // the matrix stays symmetric and a single lookup settles a pair.
    uint32_t layerMatrix[kLayerCount];
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    detail::ContactTracker tracker;
    // Result of the latest Step. Events hands out a reference to this vector, so its contents
    // change at the next Step.
    std::vector<ContactEvent> events;
    std::function<void(const std::string&)> logger;

    State() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
        config = std::make_unique<btDefaultCollisionConfiguration>(info);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          config.get());
        world->setGravity(ToBt(gravity));
        // Sleeping and static objects keep their boxes; whatever moves them refreshes its own.
        world->setForceUpdateAllAabbs(false);
        // The filter has to be installed before the first object is added, since Bullet consults
        // it when pairs are formed and not again for pairs that already exist.
        filter.state = this;
        world->getPairCache()->setOverlapFilterCallback(&filter);
        emptyShape = std::make_unique<btEmptyShape>();
        querySphere = std::make_unique<btSphereShape>(1.0f);
        queryObject = std::make_unique<btCollisionObject>();
        queryObject->setCollisionShape(querySphere.get());
        std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
        logger = [](const std::string& message) { std::fprintf(stderr, "physics: %s\n", message.c_str()); };
    }

    // Constraints are removed first because they refer to rigid bodies; RemoveFromWorld then takes
    // out the rigid bodies and the shapes' own proxies.
    ~State() {
        // Bullet objects must leave the world before the shapes they point at go away.
        for (JointRec& j : joints) DropConstraint(j);
        for (BodyRec& b : bodies)
            if (b.alive) RemoveFromWorld(b);
    }

    // The pair cache holds the address of filter, and filter holds the address of this State, so a
    // copy would be wired to the wrong object.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Log(const std::string& message) const {
        if (logger) logger(message);
    }

    // Ids.

    BodyRec* Body(BodyId id) {
        if (id.index >= bodies.size()) return nullptr;
        BodyRec& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    // The cast only shares the lookup with the non-const version, which modifies nothing.
    const BodyRec* Body(BodyId id) const { return const_cast<State*>(this)->Body(id); }
    ShapeRec* Shape(ShapeId id) {
        if (id.index >= shapes.size()) return nullptr;
        ShapeRec& s = shapes[id.index];
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    const ShapeRec* Shape(ShapeId id) const { return const_cast<State*>(this)->Shape(id); }
    // Builds the id from the slot's current generation without checking that the slot is alive;
    // callers pass slots they know are in use.
    BodyId BodyIdOf(uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ShapeId ShapeIdOf(uint32_t slot) const { return {slot, shapes[slot].generation}; }

    // Transforms.

    btTransform RigidTransform(const BodyRec& b) const {
        const Quaternion q = b.pose.rotation;
        return MakeTransform(b.pose.position + q * b.comOffset, q);
    }
    // Same idea for a shape with its own proxy, using the shape's offset. The offset comes from
    // geometry built at the body's scale, so the scale is not applied a second time.
    btTransform ShapeTransform(const BodyRec& b, const ShapeRec& s) const {
        const Quaternion q = b.pose.rotation;
        return MakeTransform(b.pose.position + q * s.geom.Offset(), q);
    }
    // Inverse of RigidTransform: subtracting the rotated comOffset takes the Bullet origin (10, 1,
    // 0) of that example back to (10, 0, 0). The new rotation must be used for this, and the scale
    // is left alone because Bullet has no notion of it.
    void ReadBackPose(BodyRec& b) {
        const btTransform& t = b.rigid->getWorldTransform();
        const Quaternion q = FromBt(t.getRotation());
        b.pose.rotation = q;
        b.pose.position = FromBt(t.getOrigin()) - q * b.comOffset;
    }

    // The world's membership.

    // Joints.

    void DropConstraint(JointRec& j) {
        if (j.constraint) world->removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.builtA = j.builtB = nullptr;
    }

    // A body leaving the world (or being rebuilt) takes its joints' constraints with it; the next Step
    // makes them again for the body as it is then.
    void DropConstraintsOf(const BodyRec& b) {
        // The slot is worked out from the record's address, so b must be an element of bodies and
        // not a copy.
        const auto slot = static_cast<uint32_t>(&b - bodies.data());
        for (JointRec& j : joints)
            if (j.alive && j.constraint && (j.desc.bodyA.index == slot || j.desc.bodyB.index == slot))
                DropConstraint(j);
    }

    // Shifts an anchor from the body's origin to the Bullet origin. An anchor at (0, 1, 0) on a
    // body with comOffset (0, 0.25, 0) becomes (0, 0.75, 0).
    static btTransform FrameInRigid(const JointFrame& f, const BodyRec& b) {
        // The Bullet body's origin sits at comOffset in the body frame, with the same axes.
        return MakeTransform(f.position - b.comOffset, f.rotation);
    }

    // How much of a joint's positional error the solver corrects in one step (the world's default is
    // 0.2): a swinging limb would otherwise stretch its joint by a tenth of its length. And the
    // same for a cone's limit (Bullet's default 0.3), so a limb held out sags no farther than it.
    static constexpr float kJointErp = 0.8f;
    static constexpr float kJointLimitBias = 0.6f;

    // Builds or drops each joint's constraint to match its bodies, before the solver runs.
    void SyncJoints() {
        for (JointRec& j : joints) {
            if (!j.alive) continue;
            const BodyRec* a = Body(j.desc.bodyA);
            const BodyRec* b = Body(j.desc.bodyB);
            // Both ends need a rigid body that is in the world, and at least one must be dynamic,
            // since the solver can't move two kinematic ones. A joint that fails this stays alive
            // without a constraint and is tried again at the next Step.
            const bool usable = a && b && a->rigid && b->rigid && a->rigidInWorld && b->rigidInWorld &&
                                (a->type == BodyType::Dynamic || b->type == BodyType::Dynamic);
            // A constraint is kept from step to step while the same Bullet bodies and offsets are
            // in place, so the solver state inside it isn't thrown away needlessly.
            const bool current = usable && j.constraint && j.builtA == a->rigid.get() &&
                                 j.builtB == b->rigid.get() && j.builtComA == a->comOffset &&
                                 j.builtComB == b->comOffset;
            if (current) continue;
            DropConstraint(j);
            if (!usable) continue;
            btRigidBody& ra = *a->rigid;
            btRigidBody& rb = *b->rigid;
            const btTransform fa = FrameInRigid(j.desc.frameA, *a);
            const btTransform fb = FrameInRigid(j.desc.frameB, *b);
            const float deg = static_cast<float>(SIMD_PI) / 180.0f;
            if (j.desc.type == JointType::Hinge) {
                // Bullet's hinge turns about the frames' z axis; ours about x.
                const btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
                // The quarter turn about y carries (0, 0, 1) to (1, 0, 0), so the new frame's z
                // axis lies along the joint frame's x axis while the anchor point stays where it
                // was.
                auto hinge = std::make_unique<btHingeConstraint>(ra, rb, fa * xToZ, fb * xToZ, false);
                // Angles are described in degrees and Bullet wants radians, so a limit of -90 is
                // passed as about -1.571.
                hinge->setLimit(j.desc.minAngle * deg, j.desc.maxAngle * deg);
                hinge->setParam(BT_CONSTRAINT_ERP, kJointErp);
                j.constraint = std::move(hinge);
            } else {
                auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, fa, fb);
                // A negative limit is raised to 0, which locks that motion. One swing value serves
                // both swing axes, making the cone circular.
                const float swing = std::max(j.desc.swingLimit, 0.0f) * deg;
                cone->setLimit(swing, swing, std::max(j.desc.twistLimit, 0.0f) * deg, 1.0f, kJointLimitBias);
                // For a cone-twist constraint, axes 0 to 2 are the linear ones, so this stiffens
                // the anchor and leaves the angular limits to kJointLimitBias.
                for (int axis = 0; axis < 3; ++axis) cone->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
                j.constraint = std::move(cone);
            }
            // The second argument switches off collision between the two linked rigid bodies,
            // which usually overlap around the joint.
            world->addConstraint(j.constraint.get(), true);
            // Kept for comparison in the next call only; these pointers are never dereferenced.
            j.builtA = a->rigid.get();
            j.builtB = b->rigid.get();
            j.builtComA = a->comOffset;
            j.builtComB = b->comOffset;
        }
    }

    // Takes a body's Bullet objects and joint constraints out of the world but keeps the objects
    // themselves. It is safe to repeat because each flag is checked and cleared. It must run while
    // b.shapes still lists every shape, or the proxy of a missing one would stay in the world.
    void RemoveFromWorld(BodyRec& b) {
        DropConstraintsOf(b);
        if (b.rigid && b.rigidInWorld) world->removeRigidBody(b.rigid.get());
        b.rigidInWorld = false;
        for (ShapeId id : b.shapes) {
            ShapeRec& s = shapes[id.index];
            if (s.objectInWorld) world->removeCollisionObject(s.object.get());
            s.objectInWorld = false;
        }
    }

    // Inserts whatever Rebuild prepared. A disabled body is fully built but stops here, so
    // enabling it later needs no special path.
    void AddToWorld(BodyRec& b) {
        if (!b.enabled) return;
        // Group and mask are unused: PairFilter replaces Bullet's group test.
        if (b.rigid) {
            // Bullet would overwrite the body's gravity with the world's at this point if
            // BuildRigid had not set BT_DISABLE_WORLD_GRAVITY beforehand.
            world->addRigidBody(b.rigid.get(), 1, -1);
            b.rigidInWorld = true;
        }
        for (ShapeId id : b.shapes) {
            ShapeRec& s = shapes[id.index];
            if (!s.wantsOwnProxy) continue;
            world->addCollisionObject(s.object.get(), 1, -1);
            s.objectInWorld = true;
        }
    }

    // Moves the separate shape objects to the body's current pose, so b.pose must be up to date
    // first. refreshBoxes is true only in SetPose; Rebuild calls this before insertion, and Step
    // refreshes the boxes afterwards with updateAabbs.
    void SyncOwnProxies(BodyRec& b, bool refreshBoxes) {
        for (ShapeId id : b.shapes) {
            ShapeRec& s = shapes[id.index];
            if (!s.wantsOwnProxy) continue;
            const btTransform t = ShapeTransform(b, s);
            s.object->setWorldTransform(t);
            s.object->setInterpolationWorldTransform(t);
            if (refreshBoxes && s.objectInWorld) world->updateSingleAabb(s.object.get());
        }
    }

    // Makes the body's membership in dynamicBodies match its state, and does nothing when it
    // already does. Removal moves the last entry into the gap: taking slot 4 out of [4, 7, 9]
    // leaves [9, 7] and gives body 9 index 0. The order of the list is therefore not stable.
    void UpdateDynamicList(uint32_t slot) {
        BodyRec& b = bodies[slot];
        const bool wanted = b.alive && b.enabled && b.type == BodyType::Dynamic;
        if (wanted && b.dynamicIndex == kNone) {
            b.dynamicIndex = static_cast<uint32_t>(dynamicBodies.size());
            dynamicBodies.push_back(slot);
        } else if (!wanted && b.dynamicIndex != kNone) {
            const uint32_t last = dynamicBodies.back();
            dynamicBodies[b.dynamicIndex] = last;
            bodies[last].dynamicIndex = b.dynamicIndex;
            dynamicBodies.pop_back();
            // Must come last. When the body removed is itself the last entry, the line that
            // updates the moved body's index has just written to this same record.
            b.dynamicIndex = kNone;
        }
    }

    // Mass, inertia, locks and gravity of a rigid body, from the body's settings and current shape.
    void UpdateMassProps(BodyRec& b) {
        btRigidBody& rb = *b.rigid;
        // A kinematic body gets zero mass, so contacts and joints can't push it, and full factors,
        // so locks set for its dynamic state don't apply. The locks stay in the record for when it
        // becomes dynamic.
        if (b.type == BodyType::Kinematic) {
            rb.setLinearFactor({1, 1, 1});
            rb.setAngularFactor({1, 1, 1});
            rb.setMassProps(0.0f, {0, 0, 0});
            rb.setGravity({0, 0, 0});
            rb.updateInertiaTensor();
            return;
        }
        const float mass = std::max(b.mass, kMinMass);
        // Starting value for a body with no shape at all: the empty shape is neither convex nor
        // compound and carried is empty, so both branches below are passed over and the inertia
        // equals the mass on each axis.
        btVector3 inertia(mass, mass, mass);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape->isConvex() || shape->isCompound()) {
            shape->calculateLocalInertia(mass, inertia);
        } else if (!b.carried.empty()) {
            // A mesh: Bullet has no inertia for concave shapes, use the solid box around it.
            const Vector3 e = shapes[b.carried.front()].geom.Bounds().halfExtents * 2.0f;
            // Solid box formula, with e holding full edge lengths. Edges (2, 1, 1) and mass 12
            // give (2, 5, 5).
            inertia = btVector3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y) *
                      (mass / 12.0f);
        }
        rb.setLinearFactor(Factor(b.freezePosition));
        rb.setAngularFactor(Factor(b.freezeRotation));
        rb.setMassProps(mass, inertia);
        // Gravity is set per body, so a body with useGravity off simply gets zero. This also
        // brings a body up to date that missed a SetGravity call while it was disabled or
        // kinematic.
        rb.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        // setMassProps changes the inertia in body space only; this recomputes the world-space
        // tensor that torques are applied through.
        rb.updateInertiaTensor();
    }

    // Brings the Bullet side of a body in line with its settings, shapes and pose.
    void Rebuild(uint32_t slot) {
        BodyRec& b = bodies[slot];
        // Has to come before any geometry is touched, because Build may replace a shape that an
        // object in the world still points at. It also drops the constraints of the body's joints,
        // which SyncJoints makes again in the next Step.
        RemoveFromWorld(b);

        std::vector<uint32_t> solids, triggers;
        for (ShapeId id : b.shapes) {
            ShapeRec& s = shapes[id.index];
            // Geometry is built only when the description changed or the scale differs from the
            // one it was built at. Toggling the enabled or trigger flag reuses what is there.
            if (s.geomDirty || s.geom.BuiltScale() != b.pose.scale) {
                std::string error = s.geom.Build(s.desc, b.pose.scale);
                // Reported when the shape is set, not again for each change of scale.
                if (!error.empty() && s.geomDirty) Log(error);
                s.geomDirty = false;
            }
            // Cleared for every shape first, so one that was a proxy before and is now disabled or
            // carried by the rigid body is not inserted again.
            s.wantsOwnProxy = false;
            if (!s.desc.enabled || s.geom.Get() == nullptr) continue;
            (s.desc.isTrigger ? triggers : solids).push_back(id.index);
        }

        std::vector<uint32_t> own;
        // Static bodies have no btRigidBody, and code elsewhere treats a null rigid as the sign of
        // that. Clearing comOffset matters too, as no Bullet origin exists for it to describe.
        if (b.type == BodyType::Static) {
            b.rigid.reset();
            b.compound.reset();
            b.carried.clear();
            b.comOffset = {};
            own = solids;
            own.insert(own.end(), triggers.begin(), triggers.end());
        } else {
            // The list passed on is all solids or all triggers, never a mixture, which is why
            // BuildRigid can judge the whole body by its first entry.
            BuildRigid(slot, solids.empty() ? triggers : solids);
            if (!solids.empty()) own = triggers;
        }

        for (uint32_t i : own) {
            ShapeRec& s = shapes[i];
            if (!s.object) s.object = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *s.object;
            o.setCollisionShape(s.geom.Get());
            // Both user indices must be set before AddToWorld, since the pair filter and the
            // queries identify an object by them from the moment it is inserted.
            o.setUserIndex(static_cast<int>(slot));
            o.setUserIndex2(static_cast<int>(i));
            if (b.type == BodyType::Static) {
                o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    (s.desc.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
                // A sleeping object is skipped when the world refreshes boxes, so a static shape
                // costs nothing per step; SetPose refreshes its box explicitly.
                o.forceActivationState(ISLAND_SLEEPING);
            } else {
                // Follows its rigid body; never part of the solver or of sleeping islands.
                o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
                // Staying active is what makes updateAabbs in Step refresh this proxy's box after
                // SyncOwnProxies has moved it.
                o.forceActivationState(DISABLE_DEACTIVATION);
            }
            s.wantsOwnProxy = true;
        }
        b.hasOwnProxies = b.type != BodyType::Static && !own.empty();
        // Transforms are set before insertion because Bullet computes the initial box, and with it
        // the first overlapping pairs, from them.
        SyncOwnProxies(b, false);
        AddToWorld(b);
        UpdateDynamicList(slot);
    }

    // Creates or updates the btRigidBody for a dynamic or kinematic body, giving it the listed
    // shape slots. The object is reused across rebuilds, so a moving body keeps its velocity when
    // a shape is added. Rebuild calls this with the body out of the world.
    void BuildRigid(uint32_t slot, const std::vector<uint32_t>& carried) {
        BodyRec& b = bodies[slot];
        // The previous state is read now because the flags, shape and offset are all overwritten
        // below.
        const bool existed = b.rigid != nullptr;
        const bool wasKinematic = existed && b.rigid->isKinematicObject();
        const bool wasDynamic = existed && !wasKinematic;
        const Vector3 oldCom = b.comOffset;
        if (!existed) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape.get());
            info.m_linearSleepingThreshold = kSleepLinear;
            info.m_angularSleepingThreshold = kSleepAngular;
            b.rigid = std::make_unique<btRigidBody>(info);
        }
        btRigidBody& rb = *b.rigid;

        b.carried = carried;
        // Keeps the old compound alive until the function returns, since the rigid body still
        // points at it until setCollisionShape runs.
        std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
        int tag = kEmptyProxy;
        btCollisionShape* shape = emptyShape.get();
        b.comOffset = {};
        if (carried.size() == 1) {
            shape = shapes[carried[0]].geom.Get();
            b.comOffset = shapes[carried[0]].geom.Offset();
            tag = static_cast<int>(carried[0]);
        } else if (carried.size() > 1) {
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(carried.size()));
            // Children are added in the order of carried, so Bullet's child index is also an index
            // into carried. ResolveShape depends on this match.
            for (uint32_t i : carried) {
                btTransform local(btQuaternion::getIdentity(), ToBt(shapes[i].geom.Offset()));
                b.compound->addChildShape(local, shapes[i].geom.Get());
            }
            shape = b.compound.get();
            tag = kCompoundProxy;
        }
        rb.setCollisionShape(shape);
        rb.setUserIndex(static_cast<int>(slot));
        rb.setUserIndex2(tag);

        // The type and trigger bits are cleared and set from scratch, because the reused object
        // may have been kinematic or a trigger until now.
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!carried.empty() && shapes[carried[0]].desc.isTrigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb.setCollisionFlags(flags);
        // Gravity is ours to set (per body, also for sleeping bodies); no gyroscopic term, which would
        // turn bodies about locked axes.
        rb.setFlags(BT_DISABLE_WORLD_GRAVITY);
        // Bullet's own damping stays off since Step applies drag and angularDrag itself.
        rb.setDamping(0.0f, 0.0f);
        // Needs the new collision shape and carried list in place, as the inertia is calculated
        // from them.
        UpdateMassProps(b);

        const btTransform t = RigidTransform(b);
        rb.setWorldTransform(t);
        // A kinematic body keeps its last pose so the move made since the last Step still counts;
        // anything else starts at rest where it is.
        const bool keepMove = wasKinematic && b.type == BodyType::Kinematic && oldCom == b.comOffset;
        // If comOffset changed, the old interpolation transform refers to a different point of the
        // body, and the difference would be read as velocity although nothing moved.
        if (!keepMove) rb.setInterpolationWorldTransform(t);
        if (b.type == BodyType::Dynamic) {
            // A body that was already dynamic keeps its velocities through the rebuild, including
            // a disable and re-enable. One that was static or kinematic starts at rest.
            if (!wasDynamic) {
                rb.setLinearVelocity({0, 0, 0});
                rb.setAngularVelocity({0, 0, 0});
            }
            // Wakes the body, because a new shape, mass or scale can upset the rest it had settled
            // into.
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0.0f);
        } else {
            rb.setLinearVelocity({0, 0, 0});
            rb.setAngularVelocity({0, 0, 0});
            // Bullet derives a kinematic body's velocity from its movement only while it is not
            // asleep, so it must never fall asleep.
            rb.forceActivationState(DISABLE_DEACTIVATION);
        }
        rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
        rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
        // Forces and torques accumulated since the last Step are lost in a rebuild. Impulses are
        // not, because they went into the velocity straight away, and neither is
        // pendingAngularAcceleration, which sits in the record.
        rb.clearForces();
    }

    // Filtering.

    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
        const int b0 = o0->getUserIndex(), b1 = o1->getUserIndex();
        // Shapes of one body never pair with each other. A negative index belongs to an object
        // without a body slot.
        if (b0 == b1 || b0 < 0 || b1 < 0) return false;
        if (o0->getUserIndex2() == kEmptyProxy || o1->getUserIndex2() == kEmptyProxy) return false;
        const BodyRec& r0 = bodies[static_cast<size_t>(b0)];
        const BodyRec& r1 = bodies[static_cast<size_t>(b1)];
        // One direction is enough because layerMatrix is symmetric.
        if ((layerMatrix[r0.layer] & (1u << r1.layer)) == 0) return false;
        if (r0.type == BodyType::Static && r1.type == BodyType::Static) return false;
        // Triggers are decided before the check for a dynamic body, so a kinematic body entering a
        // static trigger is detected while the same body against a static solid is refused by the
        // line below.
        if (IsTriggerObject(o0) || IsTriggerObject(o1)) return true;
        return r0.type == BodyType::Dynamic || r1.type == BodyType::Dynamic;
    }

    // Bullet asks the filter only when a pair forms, so after a change of layer rules the proxies
    // are refreshed to discard the present pairs and ask again.
    void Refilter(BodyRec& b) {
        if (b.rigidInWorld) world->refreshBroadphaseProxy(b.rigid.get());
        for (ShapeId id : b.shapes) {
            ShapeRec& s = shapes[id.index];
            if (s.objectInWorld) world->refreshBroadphaseProxy(s.object.get());
        }
    }

    // Common test of rays and overlaps. It looks at the caller's layer mask and trigger choice
    // only; layerMatrix governs contacts and plays no part in queries.
    bool QueryAccepts(const btCollisionObject* o, uint32_t layerMask, QueryTriggers triggers) const {
        const int b = o->getUserIndex();
        if (b < 0 || o->getUserIndex2() == kEmptyProxy) return false;
        if ((layerMask & (1u << bodies[static_cast<size_t>(b)].layer)) == 0) return false;
        return triggers == QueryTriggers::Collide || !IsTriggerObject(o);
    }

    // The shape slot behind a Bullet object and the part / index Bullet reports with a contact or hit.
    // Compounds report the child index with part -1; a mesh reports its triangle instead, which for a
    // mesh inside a compound means the compound's (first) mesh child.
    uint32_t ResolveShape(const btCollisionObject* o, int part, int index) const {
        const int tag = o->getUserIndex2();
        if (tag >= 0) return static_cast<uint32_t>(tag);
        if (tag != kCompoundProxy || o->getUserIndex() < 0) return kNone;
        const BodyRec& b = bodies[static_cast<size_t>(o->getUserIndex())];
        if (part == -1 && index >= 0 && static_cast<size_t>(index) < b.carried.size())
            return b.carried[static_cast<size_t>(index)];
        for (uint32_t i : b.carried)
            if (shapes[i].desc.type == ShapeType::Mesh) return i;
        return kNone;
    }

    // Contacts.

    Vector3 ContactVelocity(const BodyRec& b) const {
        // The solver has already changed a dynamic body's velocity by the time contacts are
        // collected, so the value saved at the start of the Step is used. A kinematic body's
        // velocity comes from its own movement, and a static body has none.
        if (b.type == BodyType::Dynamic) return b.preStepVelocity;
        if (b.type == BodyType::Kinematic) return FromBt(b.rigid->getLinearVelocity());
        return {};
    }

    void FillSide(ContactEvent& e, bool sideA, uint32_t shapeSlot) const {
        const ShapeRec& s = shapes[shapeSlot];
        const BodyRec& b = bodies[s.body];
        (sideA ? e.shapeA : e.shapeB) = ShapeIdOf(shapeSlot);
        (sideA ? e.bodyA : e.bodyB) = BodyIdOf(s.body);
        (sideA ? e.shapeUserDataA : e.shapeUserDataB) = s.desc.userData;
        (sideA ? e.bodyUserDataA : e.bodyUserDataB) = b.userData;
    }

    // Turns each touching manifold into one event and passes it to the tracker, which fills events
    // at the end. Runs after the simulation, on the manifolds that step produced.
    void CollectContacts() {
        tracker.Begin();
        const int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            // Bullet keeps a manifold for a pair whose boxes overlap even when the shapes
            // themselves have no contact.
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
            const float limit = trigger ? kTriggerTouch : kCollisionTouch;
            int best = -1;
            float bestDistance = 0.0f;
            // Picks the point with the smallest distance, meaning the deepest, among those within
            // the limit. For distances 0.005, -0.01 and -0.03 it takes the third; a trigger pair
            // with only the 0.005 point yields no event.
            for (int j = 0; j < points; ++j) {
                const float d = m->getContactPoint(j).getDistance();
                if (d <= limit && (best < 0 || d < bestDistance)) {
                    best = j;
                    bestDistance = d;
                }
            }
            if (best < 0) continue;
            const btManifoldPoint& pt = m->getContactPoint(best);
            const uint32_t s0 = ResolveShape(o0, pt.m_partId0, pt.m_index0);
            const uint32_t s1 = ResolveShape(o1, pt.m_partId1, pt.m_index1);
            if (s0 == kNone || s1 == kNone || s0 == s1) continue;

            // Bullet may list a pair either way round. Ordering the sides by ShapeId gives the
            // same pair the same A and B in each step.
            const bool zeroIsA = ShapeIdOf(s0) < ShapeIdOf(s1);
            ContactEvent e;
            e.kind = trigger ? ContactKind::Trigger : ContactKind::Collision;
            FillSide(e, true, zeroIsA ? s0 : s1);
            FillSide(e, false, zeroIsA ? s1 : s0);
            if (!trigger) {
                // Bullet stores one position on each surface; the midpoint favours neither and
                // lies between them when they overlap or are slightly apart.
                e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0.
                const Vector3 n = FromBt(pt.m_normalWorldOnB);
                // Flipped together with the sides, so the reported normal points from B towards A
                // in both cases.
                e.normal = zeroIsA ? n : -n;
                // Velocity of A as seen from B. A ball falling at (0, -5, 0) onto a static floor
                // gives (0, -5, 0) if the ball is A and (0, 5, 0) if it is B. Only linear velocity
                // counts, not spin.
                e.relativeVelocity = ContactVelocity(bodies[shapes[zeroIsA ? s0 : s1].body]) -
                                     ContactVelocity(bodies[shapes[zeroIsA ? s1 : s0].body]);
            }
            tracker.Add(e, bestDistance);
        }
        tracker.End(events);
    }

    // Queries.

    Bounds ShapeBounds(const BodyRec& b, const ShapeRec& s) const {
        // A disabled shape, or one without geometry, reports a box of zero size at the body's
        // position.
        if (!s.desc.enabled || s.geom.Get() == nullptr) return {b.pose.position, b.pose.position};
        return WorldBounds(s.geom.Bounds(), b.pose);
    }

    void FillHit(RaycastHit& hit, uint32_t shapeSlot) const {
        const ShapeRec& s = shapes[shapeSlot];
        hit.shape = ShapeIdOf(shapeSlot);
        hit.body = BodyIdOf(s.body);
        hit.shapeUserData = s.desc.userData;
        hit.bodyUserData = bodies[s.body].userData;
    }

    // Receives Bullet's ray hits in one of two modes. With all null it keeps the closest hit; with
    // a vector it stores each hit it can resolve and leaves reduction to RaycastAll.
    struct RayCollector final : btCollisionWorld::RayResultCallback {
        const State& state;
        uint32_t layerMask;
        QueryTriggers triggers;
        btVector3 from, to;
        float length;
        std::vector<RaycastHit>* all;  // null: keep the closest in best
        RaycastHit best;

        RayCollector(const State& s, uint32_t mask, QueryTriggers t, const btVector3& f, const btVector3& e,
                     float len, std::vector<RaycastHit>* out)
            : state(s), layerMask(mask), triggers(t), from(f), to(e), length(len), all(out) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return state.QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                                      triggers);
        }

        // The value returned is the fraction at which Bullet cuts the ray for the rest of the
        // search. Returning the unchanged m_closestHitFraction keeps the ray at full length, so in
        // collecting mode hits behind this one are still reported.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int part = -1, index = -1;
            if (r.m_localShapeInfo != nullptr) {
                part = r.m_localShapeInfo->m_shapePart;
                index = r.m_localShapeInfo->m_triangleIndex;
            }
            const uint32_t slot = state.ResolveShape(r.m_collisionObject, part, index);
            if (slot == kNone) return m_closestHitFraction;
            // Some shape types report the normal in the object's own space, in which case it is
            // rotated into world space first.
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            state.FillHit(hit, slot);
            hit.point = FromBt(from.lerp(to, r.m_hitFraction));
            hit.normal = FromBt(n).normalized();
            // The fraction runs along the segment whose length was passed in: 0.2 of a 50 unit ray
            // is a distance of 10.
            hit.distance = r.m_hitFraction * length;
            if (all != nullptr) {
                all->push_back(hit);
                return m_closestHitFraction;
            }
            m_closestHitFraction = r.m_hitFraction;
            // hasHit tests this pointer, so Raycast would report a miss without it. Collecting
            // mode leaves it unset, and RaycastAll looks at its vector instead.
            m_collisionObject = r.m_collisionObject;
            best = hit;
            return r.m_hitFraction;
        }
    };

    // Gathers the shape slots that touch the query sphere. A shape appears once for each contact
    // point, so the caller has to remove duplicates.
    struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
        const State& state;
        const btCollisionObject* query;
        uint32_t layerMask;
        QueryTriggers triggers;
        std::vector<uint32_t> found;

        OverlapCollector(const State& s, const btCollisionObject* q, uint32_t mask, QueryTriggers t)
            : state(s), query(q), layerMask(mask), triggers(t) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return state.QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask,
                                      triggers);
        }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                                 int index0, const btCollisionObjectWrapper* w1, int part1,
                                 int index1) override {
            // A positive distance is a gap that Bullet reports because the shapes are close; only
            // touching or overlapping shapes count.
            if (cp.getDistance() > 0.0f) return 0.0f;
            // The query object can arrive on either side, and the part and index must be taken
            // from the same side as the other object.
            const bool zeroIsQuery = w0->getCollisionObject() == query;
            const btCollisionObject* other =
                zeroIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
            const uint32_t slot =
                state.ResolveShape(other, zeroIsQuery ? part1 : part0, zeroIsQuery ? index1 : index0);
            if (slot != kNone) found.push_back(slot);
            return 0.0f;
        }
    };
};

// Construction.

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}
// Defined here because deleting State through its unique_ptr needs the complete type.
PhysicsWorld::~PhysicsWorld() = default;

// Passing an empty function silences the messages, as Log checks for one before calling it.
void PhysicsWorld::SetLogger(std::function<void(const std::string&)> logger) {
    state_->logger = std::move(logger);
}

// World settings.

void PhysicsWorld::SetGravity(Vector3 gravity) {
    State& s = *state_;
    s.gravity = gravity;
    s.world->setGravity(ToBt(gravity));
    // Covers enabled dynamic bodies only; others pick up the stored gravity in UpdateMassProps
    // when a rebuild makes them enabled or dynamic. Bodies are woken, or a sleeping one would
    // ignore the change until something touched it.
    for (uint32_t slot : s.dynamicBodies) {
        BodyRec& b = s.bodies[slot];
        if (!b.useGravity) continue;
        b.rigid->setGravity(ToBt(gravity));
        b.rigid->activate(true);
    }
}

Vector3 PhysicsWorld::GetGravity() const {
    return state_->gravity;
}

// Changes the rule for a pair of layers in both directions and refreshes the bodies on either one,
// so that contacts already present follow the new rule as well.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    State& s = *state_;
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        s.Log("SetLayerCollision: layer out of range (" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    if (GetLayerCollision(a, b) == collide) return;
    const auto ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    if (collide) {
        // For layers 2 and 5 this sets bit 5 in row 2 and bit 2 in row 5. When a equals b, both
        // lines set the same bit.
        s.layerMatrix[a] |= 1u << ub;
        s.layerMatrix[b] |= 1u << ua;
    } else {
        s.layerMatrix[a] &= ~(1u << ub);
        s.layerMatrix[b] &= ~(1u << ua);
    }
    for (BodyRec& body : s.bodies)
        if (body.alive && (body.layer == a || body.layer == b)) s.Refilter(body);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (state_->layerMatrix[a] & (1u << static_cast<uint32_t>(b))) != 0;
}

// Bodies.

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    State& s = *state_;
    uint32_t slot;
    // A reused slot already carries the generation raised when its last owner was destroyed, so
    // the new id differs from the old one.
    if (!s.freeBodies.empty()) {
        slot = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.bodies.size());
        s.bodies.emplace_back();
    }
    BodyRec& b = s.bodies[slot];
    b.alive = true;
    b.type = desc.type;
    b.layer = desc.layer;
    // The layer is used as an index into layerMatrix and as a shift count, so a value out of range
    // must never reach the record.
    if (b.layer < 0 || b.layer >= kLayerCount) {
        s.Log("CreateBody: layer " + std::to_string(desc.layer) + " out of range, using 0");
        b.layer = 0;
    }
    b.userData = desc.userData;
    b.enabled = desc.enabled;
    b.mass = desc.mass;
    b.drag = std::max(desc.drag, 0.0f);
    b.angularDrag = std::max(desc.angularDrag, 0.0f);
    b.useGravity = desc.useGravity;
    b.freezePosition = desc.freezePosition;
    b.freezeRotation = desc.freezeRotation;
    b.constantForce = {};
    b.pose = desc.pose;
    // Transforms here assume a unit quaternion, so rotations are normalized on the way in, in this
    // method as in SetPose.
    b.pose.rotation = b.pose.rotation.normalized();
    // DestroyBody doesn't clear the settings and runtime values of a slot, so each one has to be
    // overwritten here. A new field in BodyRec needs the same treatment.
    b.preStepVelocity = {};
    b.pendingAngularAcceleration = {};
    ++s.bodyCount;
    // All shapes are registered first and built by the single Rebuild below, unlike AddShape,
    // which rebuilds for each call.
    for (const ShapeDesc& sd : desc.shapes) {
        uint32_t shapeSlot;
        if (!s.freeShapes.empty()) {
            shapeSlot = s.freeShapes.back();
            s.freeShapes.pop_back();
        } else {
            shapeSlot = static_cast<uint32_t>(s.shapes.size());
            s.shapes.emplace_back();
        }
        ShapeRec& sh = s.shapes[shapeSlot];
        sh.alive = true;
        sh.body = slot;
        sh.desc = sd;
        sh.geomDirty = true;
        s.bodies[slot].shapes.push_back(s.ShapeIdOf(shapeSlot));
    }
    s.Rebuild(slot);
    return s.BodyIdOf(slot);
}

// Frees a body together with its joints and shapes. The Bullet objects leave the world first,
// while b->shapes still lists them and their geometry exists.
void PhysicsWorld::DestroyBody(BodyId id) {
    State& s = *state_;
    BodyRec* b = s.Body(id);
    if (b == nullptr) return;
    s.RemoveFromWorld(*b);
    // Joints go while the body's id is still current. DestroyJoint frees a slot without shrinking
    // joints, so the index loop stays valid.
    for (uint32_t j = 0; j < s.joints.size(); ++j) {
        const JointRec& rec = s.joints[j];
        if (rec.alive && (rec.desc.bodyA == id || rec.desc.bodyB == id)) DestroyJoint({j, rec.generation});
    }
    for (ShapeId sid : b->shapes) {
        ShapeRec& sh = s.shapes[sid.index];
        // The proxy is released before the geometry it points at.
        sh.object.reset();
        sh.geom.Reset();
        sh.desc = {};
        sh.alive = false;
        sh.wantsOwnProxy = false;
        sh.body = kNone;
        BumpGeneration(sh.generation);
        s.freeShapes.push_back(sid.index);
    }
    b->shapes.clear();
    b->rigid.reset();
    b->compound.reset();
    b->carried.clear();
    b->alive = false;
    // Must follow alive = false, which is what makes UpdateDynamicList take the body out of the
    // list.
    s.UpdateDynamicList(id.index);
    BumpGeneration(b->generation);
    s.freeBodies.push_back(id.index);
    --s.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId body) const {
    return state_->Body(body) != nullptr;
}
size_t PhysicsWorld::BodyCount() const {
    return state_->bodyCount;
}

// Teleports a body. A change of scale needs new geometry and goes through Rebuild; anything else
// only moves the existing objects. A dynamic body keeps its velocity.
void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    State& s = *state_;
    BodyRec* b = s.Body(id);
    if (b == nullptr) return;
    const bool rescaled = pose.scale != b->pose.scale;
    b->pose = pose;
    b->pose.rotation = pose.rotation.normalized();
    if (rescaled) {
        s.Rebuild(id.index);
        return;
    }
    if (b->rigid) {
        btRigidBody& rb = *b->rigid;
        const btTransform t = s.RigidTransform(*b);
        rb.setWorldTransform(t);
        // A kinematic body keeps its interpolation pose: the step derives its velocity from the move.
        if (b->type == BodyType::Dynamic) {
            rb.setInterpolationWorldTransform(t);
            rb.activate(true);
        }
        // The world refreshes only active objects' boxes, and only during a Step, so the box is
        // updated now for queries made before then.
        if (b->rigidInWorld) s.world->updateSingleAabb(&rb);
    }
    s.SyncOwnProxies(*b, true);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->pose : Pose{};
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->type == type) return;
    b->type = type;
    state_->Rebuild(id.index);
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->type : BodyType::Static;
}

// A disabled body stays built but outside the world, so it takes no part in contacts or queries,
// and its joints go without constraints until it returns.
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->enabled == enabled) return;
    b->enabled = enabled;
    state_->Rebuild(id.index);
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr && b->enabled;
}

// An invalid layer leaves the old one in place, whereas CreateBody falls back to layer 0.
void PhysicsWorld::SetLayer(BodyId id, int layer) {
    State& s = *state_;
    BodyRec* b = s.Body(id);
    if (b == nullptr || b->layer == layer) return;
    if (layer < 0 || layer >= kLayerCount) {
        s.Log("SetLayer: layer " + std::to_string(layer) + " out of range");
        return;
    }
    b->layer = layer;
    s.Refilter(*b);
}

int PhysicsWorld::GetLayer(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->layer : 0;
}

void PhysicsWorld::SetBodyUserData(BodyId id, uint64_t userData) {
    if (BodyRec* b = state_->Body(id)) b->userData = userData;
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->userData : 0;
}

// Rigidbody settings.

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr) return;
    // The value is stored as given and the floor is applied where it is used, so GetMass returns
    // 0.0001 after SetMass with 0.
    b->mass = mass;
    if (b->rigid) state_->UpdateMassProps(*b);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? std::max(b->mass, kMinMass) : 0.0f;
}

// Needs no call into Bullet, because Step reads the drag from the record each time. Negative
// values become 0, which keeps Step's divisor at 1 or more.
void PhysicsWorld::SetDrag(BodyId id, float drag) {
    if (BodyRec* b = state_->Body(id)) b->drag = std::max(drag, 0.0f);
}

float PhysicsWorld::GetDrag(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->drag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float angularDrag) {
    if (BodyRec* b = state_->Body(id)) b->angularDrag = std::max(angularDrag, 0.0f);
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    // For a static or kinematic body only the record changes; the setting takes effect in
    // UpdateMassProps once the body becomes dynamic.
    if (b->rigid && b->type == BodyType::Dynamic) {
        b->rigid->setGravity(useGravity ? ToBt(state_->gravity) : btVector3(0, 0, 0));
        b->rigid->activate(true);
    }
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr && b->useGravity;
}

void PhysicsWorld::SetFreezePosition(BodyId id, AxisLocks locks) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr) return;
    b->freezePosition = locks;
    if (b->rigid && b->type == BodyType::Dynamic) {
        b->rigid->setLinearFactor(Factor(locks));
        // The factor only stops new changes along a locked axis, so speed already there has to be
        // removed. Locking y turns (3, -2, 1) into (3, 0, 1).
        b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() * Factor(locks));
    }
}

AxisLocks PhysicsWorld::GetFreezePosition(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->freezePosition : AxisLocks{};
}

void PhysicsWorld::SetFreezeRotation(BodyId id, AxisLocks locks) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr) return;
    b->freezeRotation = locks;
    if (b->rigid && b->type == BodyType::Dynamic) {
        b->rigid->setAngularFactor(Factor(locks));
        // As with position locks, spin already present about a locked axis is cancelled here.
        b->rigid->setAngularVelocity(b->rigid->getAngularVelocity() * Factor(locks));
    }
}

AxisLocks PhysicsWorld::GetFreezeRotation(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->freezeRotation : AxisLocks{};
}

// The force is applied again in each Step until it is replaced; setting a zero force ends it
// without waking the body.
void PhysicsWorld::SetConstantForce(BodyId id, const ConstantForce& force) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr) return;
    b->constantForce = force;
    if (b->rigid && b->type == BodyType::Dynamic && !force.IsZero()) b->rigid->activate(true);
}

ConstantForce PhysicsWorld::GetConstantForce(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr ? b->constantForce : ConstantForce{};
}

// Velocities.

void PhysicsWorld::SetVelocity(BodyId id, Vector3 velocity) {
    BodyRec* b = state_->Body(id);
    // A live dynamic body has a btRigidBody even while disabled, because Rebuild creates one, so
    // checking the type is enough before using b->rigid. The force methods below count on this
    // too.
    if (b == nullptr || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity) * Factor(b->freezePosition));
    b->rigid->activate(true);
}

// For a kinematic body this is the velocity Bullet derived from its last move; static bodies and
// invalid ids give zero.
Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr && b->rigid ? FromBt(b->rigid->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 radiansPerSecond) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(radiansPerSecond) * Factor(b->freezeRotation));
    b->rigid->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr && b->rigid ? FromBt(b->rigid->getAngularVelocity()) : Vector3{};
}

// Adds the part due to spin, the angular velocity crossed with the arm from the center of mass.
// With velocity (1, 0, 0), spin (0, 0, 2) and an arm of (0, 1, 0) the point moves at (-1, 0, 0).
Vector3 PhysicsWorld::GetPointVelocity(BodyId id, Vector3 worldPoint) const {
    const BodyRec* b = state_->Body(id);
    if (b == nullptr || !b->rigid) return {};
    const btRigidBody& rb = *b->rigid;
    return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

// Forces.

void PhysicsWorld::AddForce(BodyId id, Vector3 force, ForceMode mode) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    const float mass = std::max(b->mass, kMinMass);
    rb.activate(true);
    // Force and Acceleration accumulate until the next Step, while the other two change the
    // velocity at once. For mass 2, a value of 10 and a dt of 0.02, the speed gained is 0.1 for
    // Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(ToBt(force) * mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(ToBt(force) * mass);
            break;
    }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vector3 force, Vector3 worldPoint, ForceMode mode) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    const float mass = std::max(b->mass, kMinMass);
    // Bullet expects the point relative to the center of mass, in world axes. Any part of the
    // force at right angles to this arm also turns the body.
    const btVector3 arm = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    rb.activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels it from the linear motion only; the resulting spin still
            // depends on the body's inertia.
            rb.applyForce(ToBt(force) * mass, arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(ToBt(force) * mass, arm);
            break;
    }
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque, ForceMode mode) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    rb.activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Added to the velocity in the next Step, when dt is known. Several calls before then
            // add up.
            b->pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // Bypasses inertia, so the angular factor must be applied here by hand to respect the
            // rotation locks.
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque) * rb.getAngularFactor());
            break;
    }
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = state_->Body(id);
    if (b == nullptr || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity({0, 0, 0});
    b->rigid->setAngularVelocity({0, 0, 0});
    // The velocities are zeroed first so that the body is at rest when it wakes. A non-zero
    // constant force or a pending angular acceleration wakes it again in the next Step.
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec* b = state_->Body(id);
    if (b != nullptr && b->type == BodyType::Dynamic) b->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    return b != nullptr && b->type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

// Shapes.

ShapeId PhysicsWorld::AddShape(BodyId id, const ShapeDesc& desc) {
    State& s = *state_;
    if (s.Body(id) == nullptr) return {};
    uint32_t slot;
    if (!s.freeShapes.empty()) {
        slot = s.freeShapes.back();
        s.freeShapes.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.shapes.size());
        // Growing the vector can move every ShapeRec, so the reference below is taken only
        // afterwards.
        s.shapes.emplace_back();
    }
    ShapeRec& sh = s.shapes[slot];
    sh.alive = true;
    sh.body = id.index;
    sh.desc = desc;
    sh.geomDirty = true;
    const ShapeId sid = s.ShapeIdOf(slot);
    s.bodies[id.index].shapes.push_back(sid);
    s.Rebuild(id.index);
    // The id is returned even if building the geometry logged an error, so the caller can still
    // correct the shape through SetShapeDesc.
    return sid;
}

void PhysicsWorld::RemoveShape(ShapeId id) {
    State& s = *state_;
    ShapeRec* sh = s.Shape(id);
    if (sh == nullptr) return;
    const uint32_t bodySlot = sh->body;
    BodyRec& b = s.bodies[bodySlot];
    // Must come before the erase: once the id is gone from b.shapes, neither this call nor the one
    // inside Rebuild would find the shape's proxy.
    s.RemoveFromWorld(b);
    b.shapes.erase(std::find(b.shapes.begin(), b.shapes.end(), id));
    sh->object.reset();
    sh->geom.Reset();
    sh->desc = {};
    sh->alive = false;
    sh->wantsOwnProxy = false;
    sh->body = kNone;
    BumpGeneration(sh->generation);
    s.freeShapes.push_back(id.index);
    s.Rebuild(bodySlot);
}

// The span looks straight into the body's own list, so adding or removing a shape or destroying
// the body makes it stale.
std::span<const ShapeId> PhysicsWorld::GetShapes(BodyId id) const {
    const BodyRec* b = state_->Body(id);
    if (b == nullptr) return {};
    return b->shapes;
}

bool PhysicsWorld::IsValid(ShapeId shape) const {
    return state_->Shape(shape) != nullptr;
}

BodyId PhysicsWorld::GetShapeBody(ShapeId id) const {
    const ShapeRec* sh = state_->Shape(id);
    return sh != nullptr ? state_->BodyIdOf(sh->body) : BodyId{};
}

void PhysicsWorld::SetShapeDesc(ShapeId id, const ShapeDesc& desc) {
    ShapeRec* sh = state_->Shape(id);
    if (sh == nullptr) return;
    sh->desc = desc;
    // Forces a build even if the scale is unchanged, and lets Rebuild log a build error for the
    // new description.
    sh->geomDirty = true;
    state_->Rebuild(sh->body);
}

ShapeDesc PhysicsWorld::GetShapeDesc(ShapeId id) const {
    const ShapeRec* sh = state_->Shape(id);
    return sh != nullptr ? sh->desc : ShapeDesc{};
}

void PhysicsWorld::SetShapeEnabled(ShapeId id, bool enabled) {
    ShapeRec* sh = state_->Shape(id);
    if (sh == nullptr || sh->desc.enabled == enabled) return;
    // Geometry is not marked dirty, since the flag only affects how Rebuild sorts the shape.
    sh->desc.enabled = enabled;
    state_->Rebuild(sh->body);
}

bool PhysicsWorld::IsShapeEnabled(ShapeId id) const {
    const ShapeRec* sh = state_->Shape(id);
    return sh != nullptr && sh->desc.enabled;
}

void PhysicsWorld::SetShapeTrigger(ShapeId id, bool isTrigger) {
    ShapeRec* sh = state_->Shape(id);
    if (sh == nullptr || sh->desc.isTrigger == isTrigger) return;
    // Can move the shape between the rigid body and a proxy of its own, and change the center of
    // mass with it, so the full rebuild is needed.
    sh->desc.isTrigger = isTrigger;
    state_->Rebuild(sh->body);
}

bool PhysicsWorld::IsShapeTrigger(ShapeId id) const {
    const ShapeRec* sh = state_->Shape(id);
    return sh != nullptr && sh->desc.isTrigger;
}

// Read from the record whenever an event or hit is filled in, so Bullet needs no update.
void PhysicsWorld::SetShapeUserData(ShapeId id, uint64_t userData) {
    if (ShapeRec* sh = state_->Shape(id)) sh->desc.userData = userData;
}

uint64_t PhysicsWorld::GetShapeUserData(ShapeId id) const {
    const ShapeRec* sh = state_->Shape(id);
    return sh != nullptr ? sh->desc.userData : 0;
}

// Joints.

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    State& s = *state_;
    // Only the description is checked and stored here. The constraint itself is built by
    // SyncJoints in the next Step, so the bodies may be disabled or static at this point.
    if (!s.Body(desc.bodyA) || !s.Body(desc.bodyB) || desc.bodyA == desc.bodyB) {
        s.Log("CreateJoint: needs two different live bodies");
        return {};
    }
    uint32_t slot;
    if (!s.freeJoints.empty()) {
        // The lowest free slot, so the solving order follows the order of creation.
        auto it = std::min_element(s.freeJoints.begin(), s.freeJoints.end());
        slot = *it;
        s.freeJoints.erase(it);
    } else {
        slot = static_cast<uint32_t>(s.joints.size());
        s.joints.emplace_back();
    }
    JointRec& j = s.joints[slot];
    j.alive = true;
    j.desc = desc;
    // FrameInRigid turns these rotations into Bullet transforms, which need unit quaternions.
    j.desc.frameA.rotation = desc.frameA.rotation.normalized();
    j.desc.frameB.rotation = desc.frameB.rotation.normalized();
    ++s.jointCount;
    return {slot, j.generation};
}

void PhysicsWorld::DestroyJoint(JointId id) {
    State& s = *state_;
    if (id.index >= s.joints.size()) return;
    JointRec& j = s.joints[id.index];
    // A stale or repeated destroy is ignored, so the slot can't enter freeJoints twice.
    if (!j.alive || j.generation != id.generation) return;
    s.DropConstraint(j);
    j.alive = false;
    j.desc = {};
    BumpGeneration(j.generation);
    s.freeJoints.push_back(id.index);
    --s.jointCount;
}

bool PhysicsWorld::IsValid(JointId id) const {
    const State& s = *state_;
    return id.index < s.joints.size() && s.joints[id.index].alive &&
           s.joints[id.index].generation == id.generation;
}

size_t PhysicsWorld::JointCount() const {
    return state_->jointCount;
}

// World position of the joint's anchor as attached to body A. It comes from the body's pose, so it
// works without a constraint too; its distance from GetJointAnchorB shows how far the joint is
// pulled apart. The frame position is not multiplied by the body's scale, in line with
// FrameInRigid.
Vector3 PhysicsWorld::GetJointAnchorA(JointId id) const {
    if (!IsValid(id)) return {};
    const JointDesc& d = state_->joints[id.index].desc;
    const Pose p = GetPose(d.bodyA);
    return p.position + p.rotation * d.frameA.position;
}

Vector3 PhysicsWorld::GetJointAnchorB(JointId id) const {
    if (!IsValid(id)) return {};
    const JointDesc& d = state_->joints[id.index].desc;
    const Pose p = GetPose(d.bodyB);
    return p.position + p.rotation * d.frameB.position;
}

// Simulation.

void PhysicsWorld::Step(float dt) {
    State& s = *state_;
    // Cleared before dt is checked, so a call with an unusable dt leaves no events from the step
    // before.
    s.events.clear();
    // Written as a negation so that NaN is rejected along with zero and negative values.
    if (!(dt > 0.0f)) return;

    for (uint32_t slot : s.dynamicBodies) {
        BodyRec& b = s.bodies[slot];
        btRigidBody& rb = *b.rigid;
        b.preStepVelocity = FromBt(rb.getLinearVelocity());
        const bool pushed = !b.constantForce.IsZero();
        const bool spun = b.pendingAngularAcceleration != Vector3{};
        // Waking has to come before the isActive test, or a sleeping body would skip the force
        // meant for it.
        if (pushed || spun) rb.activate(true);
        if (!rb.isActive()) continue;
        // Dividing, instead of subtracting a share of the speed, can slow a body but never reverse
        // it, however large drag * dt is. A speed of 10 with drag 1 and dt 0.5 becomes about 6.67.
        if (b.drag > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + b.drag * dt));
        if (b.angularDrag > 0.0f)
            rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b.angularDrag * dt));
        if (pushed) {
            // The relative force and torque are given in body axes, so the current rotation turns
            // them into world axes. Bullet clears applied forces after each step, which is why
            // they are added anew every time.
            const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
            const ConstantForce& f = b.constantForce;
            rb.applyCentralForce(ToBt(f.force) + basis * ToBt(f.relativeForce));
            rb.applyTorque(ToBt(f.torque) + basis * ToBt(f.relativeTorque));
        }
        if (spun) {
            // Acceleration times dt becomes a change of angular velocity, with locked axes masked
            // out as setAngularVelocity doesn't do that itself.
            rb.setAngularVelocity(rb.getAngularVelocity() +
                                  ToBt(b.pendingAngularAcceleration) * dt * rb.getAngularFactor());
            b.pendingAngularAcceleration = {};
        }
    }

    // Runs after the callers' changes since the last Step and right before the solver, so rebuilt
    // bodies have their constraints back in time.
    if (s.jointCount > 0) s.SyncJoints();

    // Exactly one step of dt: a zero substep count makes Bullet take the given step as it is.
    s.world->stepSimulation(dt, 0, dt);

    // Every dynamic body, also those that fell asleep at the end of this step after their last move.
    for (uint32_t slot : s.dynamicBodies) {
        BodyRec& b = s.bodies[slot];
        // The pose must be read back before the proxies are synced, as their transforms are
        // computed from b.pose.
        s.ReadBackPose(b);
        if (b.hasOwnProxies) s.SyncOwnProxies(b, false);
    }
    // Boxes at the new poses, so queries between steps see where bodies are now.
    s.world->updateAabbs();
    s.CollectContacts();
}

// The reference stays valid for the world's lifetime, but the next Step replaces the contents;
// copy whatever must last longer.
const std::vector<ContactEvent>& PhysicsWorld::Events() const {
    return state_->events;
}

// Queries.

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) const {
    const Vector3 dir = direction.normalized();
    // Refuses a direction that normalizes to zero, and a distance that is zero, negative or NaN.
    // On any false return, hit is left as it was.
    if (dir == Vector3{} || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    State::RayCollector collector(*state_, layerMask, triggers, from, to, length, nullptr);
    state_->world->rayTest(from, to, collector);
    if (!collector.hasHit()) return false;
    hit = collector.best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3{} || !(maxDistance > 0.0f)) return hits;
    const float length = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    // Passing the vector puts the collector into its collecting mode.
    State::RayCollector collector(*state_, layerMask, triggers, from, to, length, &hits);
    state_->world->rayTest(from, to, collector);
    // One hit per shape (a mesh reports every triangle it crosses), nearest first.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Grouping by shape with the nearest hit first lets unique keep exactly that one. Shape 1
        // hit at 5 and 3 and shape 2 at 4 sort to 1:3, 1:5, 2:4 and reduce to 1:3, 2:4.
        if (a.shape != b.shape) return a.shape < b.shape;
        return a.distance < b.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& a, const RaycastHit& b) { return a.shape == b.shape; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances fall back to the shape id, so the order doesn't depend on how Bullet
        // walked its tree.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.shape < b.shape;
    });
    return hits;
}

std::vector<OverlapHit> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    State& s = *state_;
    std::vector<OverlapHit> result;
    // Lets a radius of 0 through and rejects negative values and NaN. The line below raises 0 to a
    // tiny sphere, which works as a point test.
    if (!(radius >= 0.0f)) return result;
    s.querySphere->setUnscaledRadius(std::max(radius, 1e-4f));
    s.queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    State::OverlapCollector collector(s, s.queryObject.get(), layerMask, triggers);
    // The query object is handed to Bullet for this one test and is never a member of the world,
    // so other queries and contacts don't see it.
    s.world->contactTest(s.queryObject.get(), collector);
    // Sorting brings the repeats from several contact points together for unique, and gives
    // callers an order that follows the shape ids.
    std::sort(collector.found.begin(), collector.found.end(),
              [&s](uint32_t a, uint32_t b) { return s.ShapeIdOf(a) < s.ShapeIdOf(b); });
    collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
    result.reserve(collector.found.size());
    for (uint32_t slot : collector.found) {
        const ShapeRec& sh = s.shapes[slot];
        result.push_back(
            {s.BodyIdOf(sh.body), s.ShapeIdOf(slot), s.bodies[sh.body].userData, sh.desc.userData});
    }
    return result;
}

Bounds PhysicsWorld::GetBounds(ShapeId id) const {
    const ShapeRec* sh = state_->Shape(id);
    if (sh == nullptr) return {};
    return state_->ShapeBounds(state_->bodies[sh->body], *sh);
}

Bounds PhysicsWorld::GetBounds(BodyId id) const {
    const State& s = *state_;
    const BodyRec* b = s.Body(id);
    if (b == nullptr) return {};
    // Result for a body with no usable shape: a box of zero size at its position.
    Bounds total{b->pose.position, b->pose.position};
    bool any = false;
    for (ShapeId sid : b->shapes) {
        const ShapeRec& sh = s.shapes[sid.index];
        if (!sh.desc.enabled || sh.geom.Get() == nullptr) continue;
        const Bounds one = s.ShapeBounds(*b, sh);
        // The first usable shape replaces the starting box instead of extending it. A body at the
        // origin whose only shape spans 5 to 6 on x therefore reports 5 to 6, not 0 to 6.
        total = any ? Bounds{Vector3::Min(total.min, one.min), Vector3::Max(total.max, one.max)} : one;
        any = true;
    }
    return total;
}

// Clamps the point to the axis-aligned box, not to the shape's surface, and returns a point
// already inside unchanged. With a box from 0 to 2 on each axis, (5, 1, -3) gives (2, 1, 0).
Vector3 PhysicsWorld::ClosestPointOnBounds(ShapeId shape, Vector3 point) const {
    const Bounds b = GetBounds(shape);
    return Vector3::Max(b.min, Vector3::Min(point, b.max));
}

// Uses the box around all the body's usable shapes, so the result can lie in the empty space
// between them.
Vector3 PhysicsWorld::ClosestPointOnBounds(BodyId body, Vector3 point) const {
    const Bounds b = GetBounds(body);
    return Vector3::Max(b.min, Vector3::Min(point, b.max));
}

}  // namespace velkor::physics
