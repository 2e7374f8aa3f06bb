/*
 * Mirrors enabled collider, rigidbody, joint and constant-force components into a PhysicsWorld,
 * steps it, and carries poses and contacts back to the game objects. Enabling a collider or
 * rigidbody only queues it; Flush turns the queues into bodies and shapes, and SyncTransforms then
 * pushes whatever differs from the last values sent. Each PhysicsBody holds those last values, so
 * every push is a comparison against them. Components and bodies point at each other with raw
 * pointers, so both ends must be cleared together. The world refers back to colliders by serial
 * number, which lets an event or hit outlive its collider without leaving a dangling pointer.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeMath.h"

namespace velkor {

using detail::PhysicsBody;
using physics::BodyType;
using physics::ContactEvent;
using physics::ContactKind;
using physics::ContactPhase;
using physics::Pose;
using physics::ShapeDesc;

namespace {

// The last lookup, so hooks do not search the runtime's systems each time. Cleared by the system's
// destructor, so a new runtime at the same address never sees a dead system.
PhysicsSystem* gCachedSystem = nullptr;
// Compared with the current runtime's address on each lookup, so switching runtimes misses the
// cache instead of returning the other runtime's system.
const Runtime* gCachedRuntime = nullptr;

// Turns three constraint flags into per-axis locks, in x, y, z order. With only the y flag set in
// c the result is {false, true, false}.
physics::AxisLocks Locks(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                         RigidbodyConstraints z) {
    return {HasAll(c, x), HasAll(c, y), HasAll(c, z)};
}

// Finds the rigidbody that owns a collider on go, starting at go itself and walking up through the
// parents. Inactive or disabled rigidbodies are passed over, so their colliders fall to an
// ancestor's body, or to a static body when this returns null.
Rigidbody* NearestRigidbody(const GameObject* go) {
    for (const GameObject* g = go; g;) {
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
        const Transform* parent = g->transform()->parent();
        g = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

enum class TriggerHook { Enter, Stay, Exit };

}  // namespace

// Everything the system owns, and the steps that change it. Bodies are reached through raw
// pointers held by rigidbodies, colliders and staticBodies, so a body must be removed through
// DestroyBody and a collider moved through Attach and Detach to keep these views in agreement.
struct PhysicsSystem::State {
    physics::PhysicsWorld world;
    // Held by unique_ptr so that a body's address stays the same when the vector grows or is
    // reordered. bodies[i]->index == i holds for every entry.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<const GameObject*, PhysicsBody*> staticBodies;  // by the object they follow
    // May name a collider twice, once from Enable and again from RigidBodyFor. The second Home
    // then finds the collider already on its target and changes nothing.
    std::vector<Collider*> pendingColliders;
    std::vector<Rigidbody*> pendingRigidbodies;
    // Entries stay while a collider is merely disabled, so the trigger exit that follows can still
    // name it. Forget removes them.
    std::unordered_map<uint64_t, Collider*> colliders;  // shape user data -> live collider
    std::unordered_set<Rigidbody*> rigidbodies;         // every rigidbody that points at this system
    std::vector<ConstantForce*> constantForces;
    std::vector<Joint*> joints;  // enabled joints, in the order they were enabled
    // Starts at 1 because a serial of 0 marks a collider that has not been registered yet.
    uint64_t nextSerial = 1;
    // Colliders whose parent changed, gathered by Push and moved afterwards by SyncTransforms.
    std::vector<Collider*> rehome;  // scratch

    // Returns null for a serial whose collider was forgotten. Callers must look a collider up
    // again after running game code, since a handler may have destroyed it.
    Collider* ColliderOf(uint64_t serial) const {
        auto it = colliders.find(serial);
        return it == colliders.end() ? nullptr : it->second;
    }

    PhysicsBody* AddBody(std::unique_ptr<PhysicsBody> b) {
        b->index = bodies.size();
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }

    // Removes b from the world and from whichever side points at it: the rigidbody, or the static
    // map. It does not touch the colliders' body_ pointers, so the caller must have emptied
    // b->colliders first.
    void DestroyBody(PhysicsBody* b) {
        world.DestroyBody(b->id);
        if (b->rigidbody)
            b->rigidbody->body_ = nullptr;
        else
            staticBodies.erase(b->owner);
        // Constant-time removal: the last body takes the freed slot. With four bodies and i == 1,
        // the body at 3 moves to slot 1, its index becomes 1, and the list shrinks to three.
        const size_t i = b->index;
        if (i + 1 != bodies.size()) {
            std::swap(bodies[i], bodies.back());
            bodies[i]->index = i;
        }
        bodies.pop_back();
    }

    // Colliders on the same object without a rigidbody share one static body, made for the first
    // of them and destroyed by Detach when the last one leaves.
    PhysicsBody* StaticBodyFor(GameObject* go) {
        if (auto it = staticBodies.find(go); it != staticBodies.end()) return it->second;
        auto b = std::make_unique<PhysicsBody>();
        b->owner = go;
        b->pushed = detail::WorldPose(*go->transform());
        b->layer = go->layer();
        physics::BodyDesc d;
        d.type = BodyType::Static;
        d.pose = b->pushed;
        d.layer = b->layer;
        b->id = world.CreateBody(d);
        PhysicsBody* raw = AddBody(std::move(b));
        staticBodies[go] = raw;
        return raw;
    }

    // Returns rb's body, building it on first use. Home can get here before Flush reaches rb in
    // its own queue, so this also registers rb and takes it off the pending list.
    PhysicsBody* RigidBodyFor(Rigidbody* rb, PhysicsSystem* system) {
        if (rb->body_) return rb->body_;
        rb->system_ = system;
        rigidbodies.insert(rb);
        std::erase(pendingRigidbodies, rb);
        auto b = std::make_unique<PhysicsBody>();
        GameObject* go = rb->gameObject();
        b->owner = go;
        b->rigidbody = rb;
        b->pushed = detail::WorldPose(*go->transform());
        b->layer = go->layer();
        // These copies are the baseline SyncSettings compares against. They must match what goes
        // into the BodyDesc below, or a later change could go unnoticed.
        b->mass = rb->mass;
        b->drag = rb->drag;
        b->angularDrag = rb->angularDrag;
        b->useGravity = rb->useGravity;
        b->isKinematic = rb->isKinematic;
        // BodyDesc has no matching field: detectCollisions is applied to each shape instead,
        // through the enabled flag set in ShapeFor.
        b->detectCollisions = rb->detectCollisions;
        b->constraints = rb->constraints;
        physics::BodyDesc d;
        d.type = rb->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        d.pose = b->pushed;
        d.layer = b->layer;
        d.mass = rb->mass;
        d.drag = rb->drag;
        d.angularDrag = rb->angularDrag;
        d.useGravity = rb->useGravity;
        d.freezePosition = PositionLocks(rb->constraints);
        d.freezeRotation = RotationLocks(rb->constraints);
        b->id = world.CreateBody(d);
        PhysicsBody* raw = AddBody(std::move(b));
        rb->body_ = raw;
        // Colliders below that sit on other bodies now belong to this one (unless a nearer rigidbody
        // claims them); they move at the next pass over the pending list.
        for (Collider* c : go->GetComponentsInChildren<Collider>())
            if (c->body_ && c->body_ != raw) pendingColliders.push_back(c);
        return raw;
    }

    static physics::AxisLocks PositionLocks(RigidbodyConstraints c) {
        return Locks(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                     RigidbodyConstraints::FreezePositionZ);
    }
    static physics::AxisLocks RotationLocks(RigidbodyConstraints c) {
        return Locks(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                     RigidbodyConstraints::FreezeRotationZ);
    }

    // The shape of c as body b holds it: c's own shape, moved into b's owner frame when c sits below it.
    ShapeDesc ShapeFor(const Collider& c, const PhysicsBody& b, ShapeDesc& local, Pose& chain) const {
        // local and chain are handed back separately from the combined shape so that Push can
        // compare the two inputs later and skip the rebuild when neither moved.
        local = c.LocalShape();
        // A collider on the owner itself needs no offset, so its chain is the identity pose. The
        // owner's own world pose and scale reach the world through the body.
        chain = c.gameObject() == b.owner ? Pose{} : detail::ChainPose(*c.transform(), *b.owner->transform());
        ShapeDesc d = detail::InAncestorFrame(local, chain);
        // Colliders on a static body have no rigidbody to switch them off, so their shapes are
        // enabled regardless of b.detectCollisions.
        d.enabled = !b.rigidbody || b.detectCollisions;
        d.userData = c.serial_;
        return d;
    }

    // Adds c's shape to b and records what was sent. c must not be on a body at this point: an
    // earlier shape id would be overwritten and its shape left in the world.
    void Attach(Collider* c, PhysicsBody* b) {
        ShapeDesc local;
        Pose chain;
        ShapeDesc d = ShapeFor(*c, *b, local, chain);
        c->shape_ = world.AddShape(b->id, d);
        c->applied_ = std::move(d);
        c->appliedLocal_ = std::move(local);
        c->appliedChain_ = chain;
        c->body_ = b;
        c->parentSeen_ = c->transform()->parent();
        b->colliders.push_back(c);
    }

    // Undoes Attach and does nothing for a collider without a body. A static body left with no
    // colliders is destroyed here, so a pointer to it must not be used afterwards; a rigidbody's
    // body stays even when empty.
    void Detach(Collider* c) {
        PhysicsBody* b = c->body_;
        if (!b) return;
        world.RemoveShape(c->shape_);
        std::erase(b->colliders, c);
        c->body_ = nullptr;
        c->shape_ = {};
        c->applied_ = {};
        c->appliedLocal_ = {};
        if (!b->rigidbody && b->colliders.empty()) DestroyBody(b);
    }

    // Puts c on the body it belongs to now: that of its nearest active rigidbody, or its object's
    // static body. Either one is built if it does not exist.
    void Home(Collider* c, PhysicsSystem* system) {
        Rigidbody* rb = NearestRigidbody(c->gameObject());
        PhysicsBody* target = rb ? RigidBodyFor(rb, system) : StaticBodyFor(c->gameObject());
        if (c->body_ == target) {
            // Re-parented within the same body: the next push refreshes its offset.
            c->parentSeen_ = c->transform()->parent();
            return;
        }
        // The target is found before detaching. Detach may destroy the old static body, but that
        // is never the target, since the equal case returned above.
        Detach(c);
        Attach(c, target);
    }

    // Pushes the owner's transform, the rigidbody's settings and changed collider fields.
    void Push(PhysicsBody& b, PhysicsSystem& system) {
        // Compares everything with what was last sent and forwards only the differences, so an
        // unchanged body costs no world updates.
        const GameObject* owner = b.owner;
        if (owner->layer() != b.layer) {
            b.layer = owner->layer();
            world.SetLayer(b.id, b.layer);
        }
        Pose now = detail::WorldPose(*owner->transform());
        if (Rigidbody* rb = b.rigidbody) {
            system.SyncSettings(b);
            // A requested move replaces the transform's pose until WriteBack clears the flag.
            // Syncing more than once before a step therefore keeps the target instead of returning
            // the body to its old place.
            if (rb->hasMovePosition_) now.position = rb->movePosition_;
            if (rb->hasMoveRotation_) now.rotation = rb->moveRotation_;
        }
        // For a dynamic body a difference means that game code moved the transform or asked for a
        // move, because WriteBack stores the pose it wrote in pushed.
        if (!detail::SamePose(now, b.pushed)) {
            world.SetPose(b.id, now);
            b.pushed = now;
        }
        for (Collider* c : b.colliders) {
            if (c->transform()->parent() != c->parentSeen_) {
                // Moving the collider now would erase it from b.colliders while this loop walks
                // that list, and could destroy b itself.
                rehome.push_back(c);
                continue;
            }
            ShapeDesc local = c->LocalShape();
            const Pose chain =
                c->gameObject() == b.owner ? Pose{} : detail::ChainPose(*c->transform(), *owner->transform());
            if (detail::SameShape(local, c->appliedLocal_) && detail::SamePose(chain, c->appliedChain_))
                continue;
            ShapeDesc d = detail::InAncestorFrame(local, chain);
            // The enabled flag follows the rigidbody's detectCollisions and not the collider's own
            // fields, so it is carried over from the shape last sent. Without the serial, hits and
            // contacts could no longer be traced back to c.
            d.enabled = c->applied_.enabled;
            d.userData = c->serial_;
            world.SetShapeDesc(c->shape_, d);
            c->applied_ = std::move(d);
            c->appliedLocal_ = std::move(local);
            c->appliedChain_ = chain;
        }
    }

    // Sends a constant force only when it differs from the copy kept on the body. A rebuilt body
    // starts with a fresh copy, so a nonzero force is sent to it again without special handling.
    void PushConstantForces() {
        for (ConstantForce* cf : constantForces) {
            Rigidbody* rb = cf->GetComponent<Rigidbody>();
            if (!rb || !rb->body_) continue;
            PhysicsBody& b = *rb->body_;
            const bool changed = cf->force != b.force.force || cf->relativeForce != b.force.relativeForce ||
                                 cf->torque != b.force.torque || cf->relativeTorque != b.force.relativeTorque;
            if (!changed) continue;
            b.force = {cf->force, cf->relativeForce, cf->torque, cf->relativeTorque};
            world.SetConstantForce(b.id, b.force);
        }
    }

    // Makes the world joint of every enabled joint whose two bodies exist and that has none.
    void ConnectJoints() {
        for (Joint* j : joints) {
            // A joint that is still live in the world is left alone; one whose id is null or stale
            // is made again.
            if (world.IsValid(j->joint_)) continue;
            Rigidbody* own = j->GetComponent<Rigidbody>();
            Rigidbody* other = j->connectedBody.get();
            // A joint that cannot be made yet stays in the list and is tried again at every sync,
            // so the order in which the two rigidbodies are enabled does not matter.
            if (!own || !other || own == other || !own->body_ || !other->body_) continue;
            physics::JointDesc d;
            j->Describe(d);
            d.bodyA = own->body_->id;
            d.bodyB = other->body_->id;
            d.frameA = j->frame_;
            d.frameB = j->connectedFrame_;
            j->joint_ = world.CreateJoint(d);
        }
    }

    // Copies simulated poses to the transforms after a step and ends any requested moves. Static
    // bodies are skipped because their transforms are the source of their pose.
    void WriteBack() {
        for (auto& owned : bodies) {
            PhysicsBody& b = *owned;
            Rigidbody* rb = b.rigidbody;
            if (!rb) continue;
            Transform* t = b.owner->transform();
            if (!b.isKinematic) {
                const Pose p = world.GetPose(b.id);
                // A body that the step left in place does not touch its transform.
                if (p.position != b.pushed.position || p.rotation != b.pushed.rotation) {
                    t->SetPositionAndRotation(p.position, p.rotation);
                    // Read back from the transform instead of reusing p, because the next Push
                    // compares against this same WorldPose result. A rounding difference would
                    // otherwise look like a move by game code and teleport the body.
                    b.pushed = detail::WorldPose(*t);
                }
            } else if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
                // The world already received this target in Push; the kinematic transform catches
                // up only now, after the step. An axis of motion that was not requested, position
                // or rotation, is left as it is.
                if (rb->hasMovePosition_) t->set_position(rb->movePosition_);
                if (rb->hasMoveRotation_) t->set_rotation(rb->moveRotation_);
                b.pushed = detail::WorldPose(*t);
            }
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        }
    }

    // Calls fn on every enabled component overriding `hook` on the collider's object and on its rigidbody's
    // object (when that is another one). Stops when `self` or the other collider (if there was one) is
    // destroyed.
    template <typename Fn>
    void Deliver(Collider* self, Collider* other, std::uint8_t hook, Fn&& fn) {
        GameObject* go = self->gameObject();
        // A handler earlier in the same dispatch may have detached the collider. The hierarchy is
        // then searched for the rigidbody that would own it.
        Rigidbody* rb = self->body_ ? self->body_->rigidbody : NearestRigidbody(go);
        GameObject* bodyObject = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
        // Only components whose type overrides the hook can do anything with the event (the others
        // would run Component's empty hook), so most events reach nobody and cost no list.
        auto listens = [hook](const std::unique_ptr<Component>& comp) {
            return (comp->overriddenHooks() & hook) != 0;
        };
        // Counting first allows an early return without allocating, and an exact reserve when
        // there are listeners.
        size_t listeners = 0;
        for (const auto& comp : go->components()) listeners += listens(comp) ? 1 : 0;
        if (bodyObject)
            for (const auto& comp : bodyObject->components()) listeners += listens(comp) ? 1 : 0;
        if (listeners == 0) return;
        // A snapshot of references, since a handler may add or remove components and so change the
        // lists being walked. Components on the collider's object come before those on the
        // rigidbody's object.
        std::vector<Ref<Component>> receivers;
        receivers.reserve(listeners);
        for (const auto& comp : go->components())
            if (listens(comp)) receivers.emplace_back(comp.get());
        if (bodyObject)
            for (const auto& comp : bodyObject->components())
                if (listens(comp)) receivers.emplace_back(comp.get());
        const Ref<Collider> selfRef(self);
        const Ref<Collider> otherRef(other);
        for (const Ref<Component>& r : receivers) {
            // Checked before every call because the previous handler may have destroyed either
            // collider. A null other is legitimate for a trigger exit and does not stop delivery.
            if (!selfRef || (other && !otherRef)) return;
            // Tested at call time, so a component destroyed or disabled by an earlier receiver is
            // skipped.
            Component* comp = r.get();
            if (comp && comp->isActiveAndEnabled()) fn(comp);
        }
    }

    void SendTrigger(Collider* self, Collider* other, TriggerHook hook) {
        const std::uint8_t bit = hook == TriggerHook::Enter  ? hooks::kTriggerEnter
                                 : hook == TriggerHook::Stay ? hooks::kTriggerStay
                                                             : hooks::kTriggerExit;
        Deliver(self, other, bit, [&](Component* comp) {
            switch (hook) {
                case TriggerHook::Enter:
                    comp->OnTriggerEnter(other);
                    break;
                case TriggerHook::Stay:
                    comp->OnTriggerStay(other);
                    break;
                case TriggerHook::Exit:
                    comp->OnTriggerExit(other);
                    break;
            }
        });
    }

    // Builds the contact as self sees it and delivers it. If a moves at (2, 0, 0) and b is at
    // rest, the event holds (2, 0, 0): a's receivers get (-2, 0, 0) and b's get (2, 0, 0).
    void SendCollision(Collider* self, Collider* other, const ContactEvent& e, bool selfIsA) {
        Collision collision;
        collision.collider_ = other;
        collision.rigidbody_ = other->body_ ? other->body_->rigidbody : nullptr;
        // Reports the object that carries the rigidbody when there is one, so a hit on a child
        // collider names the body's object; collider_ still names the exact part.
        collision.gameObject_ =
            collision.rigidbody_ ? collision.rigidbody_->gameObject() : other->gameObject();
        // The event holds a minus b; the receiver sees the other side's velocity minus its own.
        collision.relativeVelocity_ = selfIsA ? -e.relativeVelocity : e.relativeVelocity;
        ContactPoint point;
        point.point_ = e.point;
        // The event's normal points from b towards a. Negating it for b makes the normal point
        // towards the receiver on both sides.
        point.normal_ = selfIsA ? e.normal : -e.normal;
        point.thisCollider_ = self;
        point.otherCollider_ = other;
        collision.contacts_.push_back(point);
        Deliver(self, other, hooks::kCollisionEnter,
                [&](Component* comp) { comp->OnCollisionEnter(collision); });
    }

    // Turns the step's contacts into component calls, side a first and then side b. Colliders are
    // resolved from their serials before each side, because the first side's handlers may destroy
    // either one.
    void Dispatch() {
        // A copy: handlers may build bodies or run queries, which must not disturb the list.
        const std::vector<ContactEvent> events = world.Events();
        for (const ContactEvent& e : events) {
            if (e.kind == ContactKind::Collision) {
                // Only the start of a solid contact has a component hook here, so collision stay
                // and exit events are dropped.
                if (e.phase != ContactPhase::Enter) continue;
                Collider* a = ColliderOf(e.shapeUserDataA);
                Collider* b = ColliderOf(e.shapeUserDataB);
                if (!a || !b) continue;
                SendCollision(a, b, e, true);
                a = ColliderOf(e.shapeUserDataA);
                b = ColliderOf(e.shapeUserDataB);
                if (a && b) SendCollision(b, a, e, false);
                continue;
            }
            const TriggerHook hook = e.phase == ContactPhase::Enter  ? TriggerHook::Enter
                                     : e.phase == ContactPhase::Stay ? TriggerHook::Stay
                                                                     : TriggerHook::Exit;
            Collider* a = ColliderOf(e.shapeUserDataA);
            Collider* b = ColliderOf(e.shapeUserDataB);
            // Enter and stay need both colliders. An exit goes on with one missing: if b was
            // destroyed, a receives OnTriggerExit(nullptr) and b's side is skipped.
            if (hook != TriggerHook::Exit && (!a || !b)) continue;
            if (a) SendTrigger(a, b, hook);
            a = ColliderOf(e.shapeUserDataA);
            b = ColliderOf(e.shapeUserDataB);
            if (hook != TriggerHook::Exit && (!a || !b)) continue;
            if (b) SendTrigger(b, a, hook);
        }
    }

    // Translates a world hit into component terms. The collider is null when the shape's user data
    // matches no registered serial, and callers must check for that.
    void Fill(RaycastHit& out, const physics::RaycastHit& h) const {
        out = RaycastHit{};
        Collider* c = ColliderOf(h.shapeUserData);
        out.collider_ = c;
        out.rigidbody_ = c && c->body_ ? c->body_->rigidbody : nullptr;
        out.point_ = h.point;
        out.normal_ = h.normal;
        out.distance_ = h.distance;
    }
};

PhysicsSystem::PhysicsSystem() : state_(std::make_unique<State>()) {
    state_->world.SetLogger(
        [](const std::string& line) { Debug::LogOnce(LogLevel::Error, "physics: " + line); });
}

// The component lists are still intact here, since state_ is destroyed only after this body has
// run.
PhysicsSystem::~PhysicsSystem() {
    if (gCachedSystem == this) {
        gCachedSystem = nullptr;
        gCachedRuntime = nullptr;
    }
    // Components that outlive the system must not call back into it.
    for (auto& [serial, c] : state_->colliders) {
        c->system_ = nullptr;
        c->body_ = nullptr;
    }
    for (Rigidbody* rb : state_->rigidbodies) {
        rb->system_ = nullptr;
        rb->body_ = nullptr;
    }
    for (ConstantForce* cf : state_->constantForces) cf->system_ = nullptr;
    for (Joint* j : state_->joints) j->system_ = nullptr;
}

// Creates the system if the runtime has none, so it needs a current runtime. Use Find where
// creating one would be unwanted.
PhysicsSystem& PhysicsSystem::Get() {
    Runtime& rt = Runtime::Current();
    if (gCachedSystem && gCachedRuntime == &rt) return *gCachedSystem;
    PhysicsSystem* s = rt.GetSystem<PhysicsSystem>();
    if (!s) {
        auto owned = std::make_unique<PhysicsSystem>();
        // Taken before the move, which leaves owned empty. The runtime holds the system from then
        // on.
        s = owned.get();
        rt.AdoptSystem(std::move(owned));
    }
    gCachedSystem = s;
    gCachedRuntime = &rt;
    return *s;
}

// Never creates a system and returns null without a current runtime, which suits callers that may
// run during teardown. It reads the cache but does not fill it.
PhysicsSystem* PhysicsSystem::Find() {
    if (!Runtime::HasCurrent()) return nullptr;
    const Runtime& rt = Runtime::Current();
    if (gCachedSystem && gCachedRuntime == &rt) return gCachedSystem;
    return rt.GetSystem<PhysicsSystem>();
}

physics::PhysicsWorld& PhysicsSystem::World() {
    return state_->world;
}
const physics::PhysicsWorld& PhysicsSystem::World() const {
    return state_->world;
}
size_t PhysicsSystem::BodyCount() const {
    return state_->world.BodyCount();
}

// Empties both queues, rigidbodies first so that most colliders find their body already built.
// Components that are no longer active are dropped from the queue; enabling them queues them
// again.
void PhysicsSystem::Flush() {
    State& s = *state_;
    // Building a rigidbody's body can queue colliders below it again; a few rounds settle everything.
    for (int round = 0; round < 16 && (!s.pendingRigidbodies.empty() || !s.pendingColliders.empty());
         ++round) {
        // Each queue is swapped out before it is walked, because RigidBodyFor and Home can add to
        // or erase from the pending lists.
        std::vector<Rigidbody*> rbs;
        rbs.swap(s.pendingRigidbodies);
        for (Rigidbody* rb : rbs)
            if (!rb->body_ && rb->isActiveAndEnabled()) s.RigidBodyFor(rb, this);
        std::vector<Collider*> cs;
        cs.swap(s.pendingColliders);
        for (Collider* c : cs)
            if (c->isActiveAndEnabled()) s.Home(c, this);
    }
}

// The order matters: Flush creates the bodies, Push updates them, re-parented colliders change
// bodies once no collider list is being walked, and forces and joints come last because they need
// bodies that exist.
void PhysicsSystem::SyncTransforms() {
    State& s = *state_;
    Flush();
    s.rehome.clear();
    for (size_t i = 0; i < s.bodies.size(); ++i) s.Push(*s.bodies[i], *this);
    if (!s.rehome.empty()) {
        std::vector<Collider*> moved;
        moved.swap(s.rehome);
        for (Collider* c : moved) s.Home(c, this);
        // A collider that moved under a new body is pushed with it at the next pass; its shape was just
        // built from the current pose.
    }
    s.PushConstantForces();
    if (!s.joints.empty()) s.ConnectJoints();
}

// Requires a body that has a rigidbody. Each changed field is stored in b as it is sent, so
// calling this again without further changes does nothing.
void PhysicsSystem::SyncSettings(PhysicsBody& b) {
    Rigidbody& rb = *b.rigidbody;
    auto& w = state_->world;
    if (rb.isKinematic != b.isKinematic) {
        b.isKinematic = rb.isKinematic;
        w.SetBodyType(b.id, b.isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
    if (rb.mass != b.mass) w.SetMass(b.id, b.mass = rb.mass);
    if (rb.drag != b.drag) w.SetDrag(b.id, b.drag = rb.drag);
    if (rb.angularDrag != b.angularDrag) w.SetAngularDrag(b.id, b.angularDrag = rb.angularDrag);
    if (rb.useGravity != b.useGravity) w.SetUseGravity(b.id, b.useGravity = rb.useGravity);
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        w.SetFreezePosition(b.id, State::PositionLocks(b.constraints));
        w.SetFreezeRotation(b.id, State::RotationLocks(b.constraints));
    }
    if (rb.detectCollisions != b.detectCollisions) {
        b.detectCollisions = rb.detectCollisions;
        // Collision detection is switched shape by shape. applied_ must be updated too, since Push
        // copies its enabled flag when it rebuilds a shape and would otherwise restore the old
        // state.
        for (Collider* c : b.colliders) {
            w.SetShapeEnabled(c->shape_, b.detectCollisions);
            c->applied_.enabled = b.detectCollisions;
        }
    }
}

// Poses are written back before dispatch, so contact handlers see transforms that already reflect
// this step.
void PhysicsSystem::FixedStep(float dt) {
    SyncTransforms();
    state_->world.Step(dt);
    state_->WriteBack();
    state_->Dispatch();
}

// Registers c under a serial the first time only; later calls reuse it, so a collider keeps its
// identity through being disabled and enabled. The shape itself is made at the next Flush.
void PhysicsSystem::Enable(Collider* c) {
    State& s = *state_;
    c->system_ = this;
    if (c->serial_ == 0) {
        c->serial_ = s.nextSerial++;
        s.colliders[c->serial_] = c;
    }
    s.pendingColliders.push_back(c);
}

// Takes effect at once: the shape leaves the world, and every queued entry for c is erased so that
// no later Flush meets it.
void PhysicsSystem::Disable(Collider* c) {
    std::erase(state_->pendingColliders, c);
    state_->Detach(c);
}

// The final goodbye for a collider. With its serial gone from the map, contacts still to be
// dispatched resolve it to null.
void PhysicsSystem::Forget(Collider* c) {
    Disable(c);
    std::erase(state_->rehome, c);
    if (c->serial_ != 0) state_->colliders.erase(c->serial_);
    c->system_ = nullptr;
}

void PhysicsSystem::Enable(Rigidbody* rb) {
    rb->system_ = this;
    state_->rigidbodies.insert(rb);
    if (!rb->body_) state_->pendingRigidbodies.push_back(rb);
}

// Destroys the body at once but only queues its colliders, which have no shape in the world until
// the next Flush.
void PhysicsSystem::Disable(Rigidbody* rb) {
    State& s = *state_;
    std::erase(s.pendingRigidbodies, rb);
    PhysicsBody* b = rb->body_;
    if (!b) return;
    // Its colliders find their new body (an ancestor's, or static) at the next flush.
    for (Collider* c : b->colliders) {
        // The shapes are not removed one by one because they go with the body. The ids and applied
        // copies are cleared so that each collider looks unattached to Home.
        c->body_ = nullptr;
        c->shape_ = {};
        c->applied_ = {};
        c->appliedLocal_ = {};
        s.pendingColliders.push_back(c);
    }
    // Meets DestroyBody's requirement that no collider still refers to the body.
    b->colliders.clear();
    s.DestroyBody(b);
}

// Disable must run first, since it needs rb's body pointer to release the colliders.
void PhysicsSystem::Forget(Rigidbody* rb) {
    Disable(rb);
    state_->rigidbodies.erase(rb);
    rb->system_ = nullptr;
}

void PhysicsSystem::Enable(Joint* j) {
    j->system_ = this;
    // Enabling a joint twice keeps one entry, so ConnectJoints visits it once and in its original
    // position.
    if (std::find(state_->joints.begin(), state_->joints.end(), j) == state_->joints.end())
        state_->joints.push_back(j);
}

void PhysicsSystem::Disable(Joint* j) {
    std::erase(state_->joints, j);
    // Harmless when the joint was never made or went away with a body: the world ignores null and
    // stale ids.
    state_->world.DestroyJoint(j->joint_);
    j->joint_ = {};
}

void PhysicsSystem::Forget(Joint* j) {
    Disable(j);
    j->system_ = nullptr;
}

void PhysicsSystem::Enable(ConstantForce* cf) {
    cf->system_ = this;
    if (std::find(state_->constantForces.begin(), state_->constantForces.end(), cf) ==
        state_->constantForces.end())
        state_->constantForces.push_back(cf);
}

void PhysicsSystem::Disable(ConstantForce* cf) {
    std::erase(state_->constantForces, cf);
    cf->system_ = nullptr;
    if (!cf->gameObject()) return;
    if (Rigidbody* rb = cf->GetComponent<Rigidbody>(); rb && rb->body_) {
        // The copy on the body is cleared along with the world's force. If it kept the old values,
        // enabling the component again with the same force would look unchanged to
        // PushConstantForces and nothing would be sent.
        rb->body_->force = {};
        state_->world.SetConstantForce(rb->body_->id, {});
    }
}

// Drops the pointers only. Unlike Disable, it does not look up the rigidbody or change the force
// on its body.
void PhysicsSystem::Forget(ConstantForce* cf) {
    std::erase(state_->constantForces, cf);
    cf->system_ = nullptr;
}

namespace {
// An explicit Collide or Ignore wins; any other value falls back to the system-wide setting passed
// as global.
physics::QueryTriggers TriggersFor(QueryTriggerInteraction q, bool global) {
    if (q == QueryTriggerInteraction::Collide) return physics::QueryTriggers::Collide;
    if (q == QueryTriggerInteraction::Ignore) return physics::QueryTriggers::Ignore;
    return global ? physics::QueryTriggers::Collide : physics::QueryTriggers::Ignore;
}
}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                            int layerMask, QueryTriggerInteraction triggers) {
    // Queries flush but do not push transforms, so newly enabled components are found, while an
    // existing body is tested where the last sync or step left it.
    Flush();
    physics::RaycastHit h;
    // The cast keeps the mask's bits: a layerMask of -1 becomes 0xFFFFFFFF, which is every layer.
    // On a miss hit is left untouched.
    if (!state_->world.Raycast(origin, direction, maxDistance, h, static_cast<uint32_t>(layerMask),
                               TriggersFor(triggers, queriesHitTriggers)))
        return false;
    state_->Fill(hit, h);
    // A shape put into the world by other means than a collider component has no collider to
    // report, so it counts as a miss even though hit was filled.
    return hit.collider_ != nullptr;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int layerMask, QueryTriggerInteraction triggers) {
    Flush();
    std::vector<RaycastHit> out;
    for (const physics::RaycastHit& h :
         state_->world.RaycastAll(origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                                  TriggersFor(triggers, queriesHitTriggers))) {
        RaycastHit r;
        state_->Fill(r, h);
        // Hits without a registered collider are left out, so callers can rely on collider_ being
        // set in every result.
        if (r.collider_) out.push_back(r);
    }
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    Flush();
    std::vector<Collider*> out;
    for (const physics::OverlapHit& h : state_->world.OverlapSphere(
             center, radius, static_cast<uint32_t>(layerMask), TriggersFor(triggers, queriesHitTriggers)))
        if (Collider* c = state_->ColliderOf(h.shapeUserData)) out.push_back(c);
    return out;
}

// Casts through the whole world and keeps the hit on this collider's shape, so objects in front of
// it do not block the ray. Layers and queriesHitTriggers are ignored, because the caller named the
// collider directly.
bool PhysicsSystem::RaycastCollider(const Collider& collider, Vector3 origin, Vector3 direction,
                                    RaycastHit& hit, float maxDistance) {
    Flush();
    // Checked after Flush, so a collider enabled a moment ago already has its body; a disabled one
    // has none and cannot be hit.
    if (!collider.body_) return false;
    for (const physics::RaycastHit& h : state_->world.RaycastAll(
             origin, direction, maxDistance, physics::kAllLayers, physics::QueryTriggers::Collide)) {
        if (h.shape != collider.shape_) continue;
        state_->Fill(hit, h);
        return true;
    }
    return false;
}

}  // namespace velkor
