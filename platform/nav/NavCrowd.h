#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"

// Agents moving over a NavMesh together (DetourCrowd): each follows its path corridor, steers around
// its neighbours and stays on the mesh surface (its y follows the mesh).
//
// Update(dt) is the only call that moves agents. Paths are planned asynchronously: SetDestination
// records a request and PathPending(id) is true until an Update has planned it (long paths may take a
// few updates). Everything is deterministic: the same calls in the same order give the same positions.
//
// Moving destinations are cheap. A destination that moved less than the retarget threshold from where
// the agent's path was last planned slides the end of the existing path over the mesh surface (no
// search, no pending state); only a larger move plans a new path. The threshold is
// max(retargetDistance, retargetFraction * straight-line distance from the agent to its destination),
// so a chaser far behind its target rarely replans and one close to it follows precisely. Call
// SetDestination every frame with the target's position; the crowd decides when a search is needed.

namespace velkor::nav {

struct NavCrowdSettings {
    int maxAgents = 1024;
    float maxAgentRadius = 1.0f;  // larger agent radii are clamped to this
    float retargetDistance = 1.0f;
    float retargetFraction = 0.25f;
};

class NavCrowd {
   public:
    explicit NavCrowd(std::shared_ptr<const NavMesh> navMesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places an agent at the mesh point nearest `position` (within the mesh's query extents). Returns an
    // invalid id when the point is not near the mesh or the crowd is full.
    [[nodiscard]] AgentId AddAgent(Vector3 position, const AgentParams& params = {});
    // Returns false for a stale id.
    bool RemoveAgent(AgentId id);
    [[nodiscard]] bool IsValid(AgentId id) const;
    [[nodiscard]] int AgentCount() const;

    // Sets the destination (snapped onto the mesh). False when the point is not near the mesh; the
    // agent then keeps its previous destination.
    bool SetDestination(AgentId id, Vector3 point);
    // Forgets the destination: the agent brakes to a halt and HasPath turns false.
    bool ResetPath(AgentId id);
    [[nodiscard]] std::optional<Vector3> Destination(AgentId id) const;

    // A stopped agent brakes to zero at its acceleration and keeps its destination and path; Resume
    // carries on along them. Stopped agents still get pushed aside by others.
    bool Stop(AgentId id);
    bool Resume(AgentId id);
    [[nodiscard]] bool IsStopped(AgentId id) const;

    // True from a SetDestination that needs a search until an Update has produced its path.
    [[nodiscard]] bool PathPending(AgentId id) const;
    // True while the agent has a destination and a planned path (partial or complete) towards it;
    // false while that path is pending.
    [[nodiscard]] bool HasPath(AgentId id) const;
    // True when the destination cannot be reached and the path ends at the closest reachable point.
    [[nodiscard]] bool PathPartial(AgentId id) const;
    // Length of the straight path from the agent to the end of its path; 0 with no destination or at
    // the end. While the path is pending, the straight-line distance to the destination.
    [[nodiscard]] float RemainingDistance(AgentId id) const;
    // True once the agent is within its stopping distance of the end of its path and has halted.
    [[nodiscard]] bool HasArrived(AgentId id) const;

    // Moves the agent at once to the mesh point nearest `point`, with zero velocity. Its destination is
    // kept and a new path from the new place is requested (PathPending turns true); call ResetPath
    // first to drop it. False, and nothing changes, when the point is not near the mesh.
    bool Warp(AgentId id, Vector3 point);

    [[nodiscard]] Vector3 Position(AgentId id) const;
    [[nodiscard]] Vector3 Velocity(AgentId id) const;
    // Facing as a yaw in degrees about +y (0 faces +z, 90 faces +x), turned towards the direction of
    // motion at the agent's angular speed.
    [[nodiscard]] float Heading(AgentId id) const;
    // Turns the agent at once, e.g. to match its object's rotation when it is placed (starts at 0).
    bool SetHeading(AgentId id, float degrees);

    [[nodiscard]] AgentParams Params(AgentId id) const;
    bool SetParams(AgentId id, const AgentParams& params);
    bool SetSpeed(AgentId id, float speed);
    bool SetStoppingDistance(AgentId id, float distance);
    [[nodiscard]] float StoppingDistance(AgentId id) const;

    // Steps every agent by dt seconds (ignored when not positive).
    void Update(float dt);

    [[nodiscard]] const NavMesh& Mesh() const { return *navMesh_; }

   private:
    struct State;
    std::shared_ptr<const NavMesh> navMesh_;
    std::unique_ptr<State> state_;
};

}  // namespace velkor::nav
