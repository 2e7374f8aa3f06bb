#pragma once
// A character that walks the navigation mesh of its scene, steering around the other agents there.
//
// Lifecycle: the agent joins its scene's crowd at its Start, at the mesh point nearest its transform
// (the transform is snapped there), or earlier when a call needs it (SetDestination, Warp). Disabling
// the agent or its object takes it out of the crowd: it keeps its transform and forgets its path.
// Enabling it again puts it back where its transform is then. An agent whose scene has no mesh, or
// that stands too far from the mesh, logs it once and stays put; it tries again every frame.
//
// Each frame, after Update (see NavigationSystem for the order), the crowd moves the agent and its
// transform follows: position (plus baseOffset up) with updatePosition, and turning towards its
// heading at angularSpeed with updateRotation. Game code that moves the transform of an agent
// directly warps the agent there on the next step (its destination is kept and a new path is
// planned); with updatePosition off the transform is left alone and the agent walks on its own
// (nextPosition). Speeds, sizes and the stopping distance may be changed at any time; they take
// effect in the next step.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavAgent.h"

namespace velkor {

class Scene;
namespace nav {
class NavCrowd;
}

class NavMeshAgent : public Component {
   public:
    float speed = 3.5f;             // top speed along the path, units per second
    float acceleration = 8.0f;      // also the braking rate when stopped
    float angularSpeed = 120.0f;    // degrees per second the heading turns towards the motion
    float stoppingDistance = 0.0f;  // halts once the path left is at most this long
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the transform stands this far above the mesh surface
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path to the mesh point nearest `target`. False when the agent is not on a mesh (not
    // enabled, no mesh in its scene) or the target is not near the mesh; the old destination stays.
    bool SetDestination(Vector3 target);
    // The destination on the mesh, or the agent's position when it has none.
    [[nodiscard]] Vector3 destination() const;
    void set_destination(Vector3 target) { SetDestination(target); }

    // A stopped agent brakes to a halt and keeps its path; clearing the flag walks on.
    [[nodiscard]] bool isStopped() const { return stopped_; }
    void set_isStopped(bool stopped);

    // True from a SetDestination that needs a search until a step has planned it.
    [[nodiscard]] bool pathPending() const;
    // True while the agent has a planned path (complete or partial) to its destination.
    [[nodiscard]] bool hasPath() const;
    // Length of the path left; the straight line while the path is pending; 0 without a destination.
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] Vector3 velocity() const;
    // The agent's simulated position on the mesh (what the transform follows with updatePosition).
    [[nodiscard]] Vector3 nextPosition() const;
    // True while the agent is in its scene's crowd.
    [[nodiscard]] bool isOnNavMesh() const { return crowd_ != nullptr; }

    // Moves the agent and its transform at once to the mesh point nearest `position`, with zero
    // velocity; a destination is kept and planned again from there. False, and nothing moves, when
    // the agent is not enabled or the point is not near its scene's mesh.
    bool Warp(Vector3 position);
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

   private:
    friend class NavigationSystem;

    // Enters the crowd of the object's scene at `at` (the transform's position by default).
    bool Join(std::optional<Vector3> at = std::nullopt);
    void Leave();
    // The system is dropping the crowd: forget it without touching it, remembering the destination
    // when asked so that the agent takes it up again in the next crowd.
    void Detach(bool keepDestination);
    [[nodiscard]] nav::AgentParams Params() const;
    void PreStep();
    void PostStep();
    void WriteTransform();
    [[nodiscard]] Vector3 FootOf(Vector3 transformPosition) const;

    nav::NavCrowd* crowd_ = nullptr;  // valid while set: the system detaches agents before freeing a crowd
    Scene* scene_ = nullptr;          // the scene whose crowd holds the agent
    nav::AgentId id_;
    nav::AgentParams pushed_;  // the parameters the crowd has
    bool stopped_ = false;
    bool started_ = false;
    std::optional<Vector3> resumeDestination_;
    // What the agent last wrote to (or read from) its transform, to tell game code's moves apart.
    Vector3 lastPosition_;
    Quaternion lastRotation_;
    float lastHeading_ = 0.0f;
};

}  // namespace velkor
