/*
 * Moves agents over a navigation mesh with Detour's dtCrowd and adds ids that go stale,
 * destinations that can shift cheaply, stopping, arrival and a heading. Each Slot belongs to the
 * crowd agent of the same index; public calls find it by id, change it and hand body and speed on
 * through PushParams. A new destination is snapped to the mesh, then either starts a search or
 * slides the end of the present path. Update carries out postponed slides, steps the crowd, then
 * halts arrivals and turns headings. Stopping and arriving both work by a top speed of zero, so
 * the path is kept.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshState.h"

namespace velkor::nav {
namespace {

// Agents closer than this to the end of their path count as there even with no stopping distance;
// the crowd's slow-down near the goal would otherwise approach it for seconds.
constexpr float kArriveEpsilon = 0.05f;
// A slide of the path end that fails (a wall in the way) replans, but not more often than this.
constexpr float kMinReplanInterval = 0.5f;
// A slid path end closer than this to the destination counts as reaching it.
constexpr float kSlideTolerance = 0.05f;
// Sizes the corner buffer and is also the limit passed to findStraightPath, which keeps the two in
// step.
constexpr int kMaxCorners = 256;
// For the query that snaps points and measures paths; dtCrowd runs its path searches on queries of
// its own.
constexpr int kCrowdQueryNodes = 512;

// What is kept about an agent beside the crowd's own record. AddAgent resets everything but the
// generation.
struct Slot {
    // Starts at 1 so that a default AgentId, with generation 0, matches no slot.
    std::uint32_t generation = 1;
    bool active = false;
    AgentParams params;
    bool hasDestination = false;
    Vector3 destination;
    Vector3 plannedTarget;  // where the last full search was aimed
    // The destination moved while a search was running; Update applies the move once the path is
    // valid.
    bool slidePending = false;
    // Once the path end has been slid, a destination near plannedTarget no longer shows that the
    // path ends there.
    bool slidSinceSearch = false;
    // Set by Stop and kept through new destinations until Resume. arrived is set by Update and
    // cleared by a new search or when the path end moves away. Either one holds the speed at zero.
    bool stopped = false;
    bool arrived = false;
    // Seconds counted by Update while there is a destination; limits how often a failed slide may
    // start a search.
    float sinceReplan = 0.0f;
    float heading = 0.0f;
};

// In these states the search for the requested target isn't finished, so the corridor can't be
// used to measure or slide towards it.
bool IsPendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float Distance(const float* a, const float* b) {
    return std::sqrt(dtVdistSqr(a, b));
}

}  // namespace

// Owns the crowd and the query. The mesh is borrowed and lives as long as navMesh_ holds it.
// corners is scratch space that even the const RemainingDistance writes to, so calls on one crowd
// must not overlap between threads.
struct NavCrowd::State {
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    const NavMeshState* mesh = nullptr;
    NavCrowdSettings settings;
    std::vector<Slot> slots;
    std::vector<float> corners = std::vector<float>(3 * kMaxCorners);
    int count = 0;

    // Both functions accept null, so a constructor that got just one of the two still cleans up.
    ~State() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    // The gate for ids: a removed agent fails on active, a reused slot on the generation. The
    // pointer stays valid because slots isn't resized after construction.
    [[nodiscard]] Slot* Find(AgentId id) {
        if (id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.active && s.generation == id.generation ? &s : nullptr;
    }
    [[nodiscard]] const Slot* Find(AgentId id) const { return const_cast<State*>(this)->Find(id); }
    // Doesn't check the id; call it after Find has accepted it.
    [[nodiscard]] dtCrowdAgent* Agent(AgentId id) {
        return crowd->getEditableAgent(static_cast<int>(id.index));
    }
    [[nodiscard]] const dtCrowdAgent* Agent(AgentId id) const {
        return crowd->getAgent(static_cast<int>(id.index));
    }

    // Snaps a point to the nearest polygon within the mesh's search extents. A ref of 0 means none
    // was found, and onMesh must then not be used.
    bool Project(Vector3 point, dtPolyRef& ref, Vector3& onMesh) const {
        ref = 0;
        query->findNearestPoly(Ptr(point), Ptr(mesh->extents), &mesh->filter, &ref, Ptr(onMesh));
        return ref != 0;
    }

    // The one place where slot settings become crowd settings; a change to params, stopped or
    // arrived has no effect on movement until this runs. Limits are applied to the copy, so the
    // slot keeps the caller's values.
    void PushParams(int idx, const Slot& s) {
        dtCrowdAgentParams p{};
        p.radius = std::min(std::max(s.params.radius, 0.0f), settings.maxAgentRadius);
        p.height = std::max(s.params.height, 0.0f);
        p.maxAcceleration = std::max(s.params.acceleration, 0.0f);
        // A zero top speed halts the agent without giving up its target, so Resume needs no new
        // search.
        p.maxSpeed = s.stopped || s.arrived ? 0.0f : std::max(s.params.speed, 0.0f);
        // Both ranges grow with the body: a radius of 0.5 looks for neighbours within 4 units and
        // shortens its path within 15.
        p.collisionQueryRange = p.radius * 8.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (s.params.avoidance != ObstacleAvoidance::None) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            // Low is 1 in the enum but uses setting 0, and High uses 3, matching the four settings
            // filled in by the constructor. None would give -1, hence the test above.
            p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(s.params.avoidance) - 1);
        }
        p.queryFilterType = 0;
        crowd->updateAgentParameters(idx, &p);
    }

    // Straight-path length from the agent along its corridor to the corridor's end.
    float PathLength(const dtCrowdAgent& ag) {
        const dtPathCorridor& c = ag.corridor;
        int n = 0;
        // If no corners can be found, the straight distance stands in, which is a lower bound for
        // the path.
        if (dtStatusFailed(query->findStraightPath(ag.npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                                   corners.data(), nullptr, nullptr, &n, kMaxCorners)) ||
            n == 0)
            return Distance(ag.npos, c.getTarget());
        // The first corner is normally the agent's own position on the corridor, so this leg is
        // close to zero.
        float len = Distance(ag.npos, &corners[0]);
        for (int i = 1; i < n; ++i)
            len += Distance(&corners[static_cast<size_t>(3 * (i - 1))], &corners[static_cast<size_t>(3 * i)]);
        return len;
    }

    // Starts a full search, whose result arrives during later crowd updates. The slide records
    // describe the previous path and are reset with it. Clearing arrived restores the speed,
    // unless the agent is stopped.
    void RequestPath(int idx, Slot& s, dtPolyRef ref, Vector3 target) {
        crowd->requestMoveTarget(idx, ref, Ptr(target));
        s.plannedTarget = target;
        s.slidePending = false;
        s.slidSinceSearch = false;
        s.sinceReplan = 0.0f;
        SetArrived(idx, s, false);
    }

    void SetArrived(int idx, Slot& s, bool arrived) {
        // Skips the push when nothing changes.
        if (s.arrived == arrived) return;
        s.arrived = arrived;
        PushParams(idx, s);
    }

    // Aims the agent at its (already snapped) destination, preferring to slide the end of the current
    // path over a new search.
    void Retarget(int idx, Slot& s, dtPolyRef ref) {
        dtCrowdAgent& ag = *crowd->getEditableAgent(idx);
        // The tolerated shift grows with distance, as a far agent's route hardly changes. With a
        // retargetDistance of 1 and a fraction of 0.1, an agent 50 units away allows 5.
        const float threshold = std::max(settings.retargetDistance,
                                         settings.retargetFraction * Distance(ag.npos, Ptr(s.destination)));
        // Measured from the last searched target, not the last destination, so many small moves
        // add up and in the end cause a search.
        const bool near = Vector3::Distance(s.destination, s.plannedTarget) <= threshold;
        if (near && IsPendingState(ag.targetState)) {
            s.slidePending = true;  // slid once the search in flight lands
            return;
        }
        if (near && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            // Asked again for the place the last search was made for (also when that search found
            // only a partial path): nothing to do.
            if (!s.slidSinceSearch && Vector3::Distance(s.destination, s.plannedTarget) <= kSlideTolerance)
                return;
            s.slidSinceSearch = true;
            // Moves the end along the mesh surface, where a wall can stop it short of the
            // destination.
            ag.corridor.moveTargetPosition(Ptr(s.destination), query, &mesh->filter);
            // The crowd keeps its own copy of the target and uses it when it replans; left alone,
            // it would steer back to the old place.
            dtVcopy(ag.targetPos, ag.corridor.getTarget());
            ag.targetRef = ag.corridor.getLastPoly();
            s.slidePending = false;
            // A slide that fell short is accepted for now if the last search is under half a
            // second old; a later SetDestination tries again. Otherwise control falls through to a
            // new search.
            if (Distance(ag.corridor.getTarget(), Ptr(s.destination)) <= kSlideTolerance ||
                s.sinceReplan < kMinReplanInterval)
                return;
        }
        RequestPath(idx, s, ref, s.destination);
    }
};

// Limits the settings before they size anything, then sets up the crowd and the query on the same
// mesh.
NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> navMesh, const NavCrowdSettings& settings)
    : navMesh_(std::move(navMesh)), state_(std::make_unique<State>()) {
    State& st = *state_;
    st.settings = settings;
    st.settings.maxAgents = std::max(settings.maxAgents, 1);
    st.settings.maxAgentRadius = std::max(settings.maxAgentRadius, 0.01f);
    st.mesh = &navMesh_->State();
    st.crowd = dtAllocCrowd();
    st.query = dtAllocNavMeshQuery();
    // Failure here means out of memory; the crowd then refuses every agent.
    const bool ok = st.crowd != nullptr && st.query != nullptr &&
                    st.crowd->init(st.settings.maxAgents, st.settings.maxAgentRadius, st.mesh->mesh) &&
                    dtStatusSucceed(st.query->init(st.mesh->mesh, kCrowdQueryNodes));
    if (!ok) {
        // Zero marks the failure for AddAgent. With slots left empty, Find rejects every id, so
        // the null or unready crowd isn't reached.
        st.settings.maxAgents = 0;
        return;
    }
    // One slot for each crowd index, sized once so that pointers from Find stay valid.
    st.slots.resize(static_cast<size_t>(st.settings.maxAgents));

    // One avoidance setting per quality level, as tuned in the Detour demo.
    struct Quality {
        unsigned char divs, rings, depth;
    };
    // Ordered as ObstacleAvoidance without None, from Low to High; PushParams relies on this
    // order.
    const Quality levels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Starts from an existing setting so that the fields not assigned below keep usable
        // values.
        dtObstacleAvoidanceParams p = *st.crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = levels[i].divs;
        p.adaptiveRings = levels[i].rings;
        p.adaptiveDepth = levels[i].depth;
        st.crowd->setObstacleAvoidanceParams(i, &p);
    }
}

// Placed here because unique_ptr needs the complete State to destroy it.
NavCrowd::~NavCrowd() = default;

// Returns the default, invalid id when the crowd is unusable or full, or when no mesh lies near
// the position. The agent starts at the snapped point.
AgentId NavCrowd::AddAgent(Vector3 position, const AgentParams& params) {
    State& st = *state_;
    if (st.settings.maxAgents == 0) return {};
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!st.Project(position, ref, onMesh)) return {};
    // Enough to register the body; PushParams supplies the full set once the slot is filled.
    dtCrowdAgentParams p{};
    p.radius = std::min(std::max(params.radius, 0.0f), st.settings.maxAgentRadius);
    p.height = params.height;
    const int idx = st.crowd->addAgent(Ptr(onMesh), &p);
    if (idx < 0) return {};
    Slot& s = st.slots[static_cast<size_t>(idx)];
    // Carried across the reset, because starting again at 1 could make ids of earlier agents
    // match.
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.active = true;
    s.params = params;
    st.PushParams(idx, s);
    ++st.count;
    return {static_cast<std::uint32_t>(idx), generation};
}

bool NavCrowd::RemoveAgent(AgentId id) {
    State& st = *state_;
    Slot* s = st.Find(id);
    if (s == nullptr) return false;
    st.crowd->removeAgent(static_cast<int>(id.index));
    s->active = false;
    // Makes ids already handed out stale. On wrap-around 0 is skipped, since it marks an invalid
    // id.
    if (++s->generation == 0) s->generation = 1;
    --st.count;
    return true;
}

bool NavCrowd::IsValid(AgentId id) const {
    return state_->Find(id) != nullptr;
}
int NavCrowd::AgentCount() const {
    return state_->count;
}

// A point with no mesh nearby is refused and leaves the present destination and path as they were.
// What gets stored is the snapped point.
bool NavCrowd::SetDestination(AgentId id, Vector3 point) {
    State& st = *state_;
    Slot* s = st.Find(id);
    if (s == nullptr) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!st.Project(point, ref, onMesh)) return false;
    const bool fresh = !s->hasDestination;
    s->hasDestination = true;
    s->destination = onMesh;
    // Without an earlier destination there is no path to slide, so a search is needed.
    if (fresh)
        st.RequestPath(static_cast<int>(id.index), *s, ref, onMesh);
    else
        st.Retarget(static_cast<int>(id.index), *s, ref);
    return true;
}

// Forgets the destination and its path. A stop stays in force, while arrived is cleared so that
// the speed is ready for the next destination.
bool NavCrowd::ResetPath(AgentId id) {
    State& st = *state_;
    Slot* s = st.Find(id);
    if (s == nullptr) return false;
    st.crowd->resetMoveTarget(static_cast<int>(id.index));
    s->hasDestination = false;
    s->slidePending = false;
    st.SetArrived(static_cast<int>(id.index), *s, false);
    return true;
}

std::optional<Vector3> NavCrowd::Destination(AgentId id) const {
    const Slot* s = state_->Find(id);
    if (s == nullptr || !s->hasDestination) return std::nullopt;
    return s->destination;
}

// The agent keeps its destination and path and brakes at its acceleration.
bool NavCrowd::Stop(AgentId id) {
    Slot* s = state_->Find(id);
    if (s == nullptr) return false;
    s->stopped = true;
    state_->PushParams(static_cast<int>(id.index), *s);
    return true;
}

// The speed comes back unless the agent has also arrived.
bool NavCrowd::Resume(AgentId id) {
    Slot* s = state_->Find(id);
    if (s == nullptr) return false;
    s->stopped = false;
    state_->PushParams(static_cast<int>(id.index), *s);
    return true;
}

bool NavCrowd::IsStopped(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s != nullptr && s->stopped;
}

bool NavCrowd::PathPending(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s != nullptr && s->hasDestination && IsPendingState(state_->Agent(id)->targetState);
}

// True for a partial path too; PathPartial tells them apart.
bool NavCrowd::HasPath(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s != nullptr && s->hasDestination && state_->Agent(id)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::PathPartial(AgentId id) const {
    // Has already checked the id, so the lookups below can't return null.
    if (!HasPath(id)) return false;
    const Slot& s = *state_->Find(id);
    const dtCrowdAgent& ag = *state_->Agent(id);
    // Either the search ended short of the target, or a later slide was held up before reaching
    // the destination.
    return ag.partial || Distance(ag.corridor.getTarget(), Ptr(s.destination)) > kSlideTolerance;
}

float NavCrowd::RemainingDistance(AgentId id) const {
    State& st = *state_;
    const Slot* s = st.Find(id);
    if (s == nullptr || !s->hasDestination) return 0.0f;
    const dtCrowdAgent& ag = *st.Agent(id);
    // The corridor doesn't lead to the new target yet, so the straight line serves as an estimate
    // that is never too long.
    if (IsPendingState(ag.targetState)) return Distance(ag.npos, Ptr(s->destination));
    // A failed search also gives 0, as do a stale id and a missing destination, so 0 alone doesn't
    // mean arrival; HasArrived does.
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    return st.PathLength(ag);
}

bool NavCrowd::HasArrived(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s != nullptr && s->hasDestination && s->arrived;
}

// Moves the agent at once and plans again from there. If the point can't be snapped, nothing has
// been changed yet. The heading is kept.
bool NavCrowd::Warp(AgentId id, Vector3 point) {
    State& st = *state_;
    Slot* s = st.Find(id);
    if (s == nullptr) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!st.Project(point, ref, onMesh)) return false;
    const int idx = static_cast<int>(id.index);
    // The same reset dtCrowd::addAgent performs, keeping the slot and its parameters.
    dtCrowdAgent& ag = *st.crowd->getEditableAgent(idx);
    ag.corridor.reset(ref, Ptr(onMesh));
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0.0f;
    ag.targetReplanTime = 0.0f;
    ag.nneis = 0;
    ag.ncorners = 0;
    ag.desiredSpeed = 0.0f;
    // Without clearing the velocities the agent would go on drifting in its old direction.
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.disp, 0, 0, 0);
    dtVcopy(ag.npos, Ptr(onMesh));
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    st.crowd->resetMoveTarget(idx);
    // The old corridor began at the former position, so the destination needs a new search. One
    // that no longer snaps to the mesh is dropped.
    if (s->hasDestination) {
        dtPolyRef destRef = 0;
        Vector3 dest;
        if (st.Project(s->destination, destRef, dest))
            st.RequestPath(idx, *s, destRef, dest);
        else
            s->hasDestination = false;
    }
    // Needed when no destination remains, since RequestPath, which also does this, wasn't called.
    st.SetArrived(idx, *s, false);
    return true;
}

// A stale id gives the origin, which can also be a real position; IsValid tells the difference.
Vector3 NavCrowd::Position(AgentId id) const {
    return state_->Find(id) ? ToVector(state_->Agent(id)->npos) : Vector3{};
}

Vector3 NavCrowd::Velocity(AgentId id) const {
    return state_->Find(id) ? ToVector(state_->Agent(id)->vel) : Vector3{};
}

float NavCrowd::Heading(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s ? s->heading : 0.0f;
}

bool NavCrowd::SetHeading(AgentId id, float degrees) {
    Slot* s = state_->Find(id);
    if (s == nullptr) return false;
    // Stored within one turn, so -90 becomes 270. Update changes it just while the agent moves, so
    // one standing still keeps facing this way.
    s->heading = Mathf::Repeat(degrees, 360.0f);
    return true;
}

// Returns the values as given, without the limits that PushParams applies.
AgentParams NavCrowd::Params(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s ? s->params : AgentParams{};
}

bool NavCrowd::SetParams(AgentId id, const AgentParams& params) {
    Slot* s = state_->Find(id);
    if (s == nullptr) return false;
    s->params = params;
    state_->PushParams(static_cast<int>(id.index), *s);
    return true;
}

bool NavCrowd::SetSpeed(AgentId id, float speed) {
    const Slot* s = state_->Find(id);
    if (s == nullptr) return false;
    // Changes a copy and passes it through SetParams, so the crowd hears of the new speed at once.
    AgentParams p = s->params;
    p.speed = speed;
    return SetParams(id, p);
}

// Read by Update at its next run. Lowered from 2 to 0.5 for an arrived agent with 1.5 left, it
// sets the agent moving again, as 1.5 exceeds 0.55.
bool NavCrowd::SetStoppingDistance(AgentId id, float distance) {
    const Slot* s = state_->Find(id);
    if (s == nullptr) return false;
    AgentParams p = s->params;
    p.stoppingDistance = distance;
    return SetParams(id, p);
}

float NavCrowd::StoppingDistance(AgentId id) const {
    const Slot* s = state_->Find(id);
    return s ? s->params.stoppingDistance : 0.0f;
}

void NavCrowd::Update(float dt) {
    State& st = *state_;
    // Written this way round so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f) || st.count == 0) return;
    const int n = static_cast<int>(st.slots.size());

    // Before the step: land slides that waited for a search, and let arrived agents go again when
    // their destination moved away.
    for (int i = 0; i < n; ++i) {
        Slot& s = st.slots[static_cast<size_t>(i)];
        if (!s.active || !s.hasDestination) continue;
        s.sinceReplan += dt;
        const dtCrowdAgent& ag = *st.crowd->getAgent(i);
        if (s.slidePending && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            dtPolyRef ref = 0;
            Vector3 dest;
            // Snapped again because Retarget needs the polygon, and the slot stores just the
            // point.
            if (st.Project(s.destination, ref, dest)) st.Retarget(i, s, ref);
        }
        if (s.arrived && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float stopAt = std::max(s.params.stoppingDistance, kArriveEpsilon);
            // Starting again takes 0.05 more than halting did: with a stopping distance of 1 the
            // agent halts at 1.0 and leaves beyond 1.05, so small shifts don't make it flicker
            // between the two.
            if (Distance(ag.npos, ag.corridor.getTarget()) > stopAt + kArriveEpsilon &&
                st.PathLength(ag) > stopAt + kArriveEpsilon)
                st.SetArrived(i, s, false);
        }
    }

    // Runs after the retargeting so that this step already heads for the newest destination, and
    // before the arrival test so that the test sees the new positions.
    st.crowd->update(dt, nullptr);

    // After the step: halt agents that reached their stopping distance and turn headings.
    for (int i = 0; i < n; ++i) {
        Slot& s = st.slots[static_cast<size_t>(i)];
        if (!s.active) continue;
        dtCrowdAgent& ag = *st.crowd->getEditableAgent(i);
        if (s.hasDestination && !s.arrived && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float stopAt = std::max(s.params.stoppingDistance, kArriveEpsilon);
            // The straight line is never longer than the path: only measure the path when it could be short.
            if (Distance(ag.npos, ag.corridor.getTarget()) <= stopAt && st.PathLength(ag) <= stopAt) {
                st.SetArrived(i, s, true);
                // The zero top speed alone would let the agent brake gradually past its stopping
                // distance; this halts it at once.
                dtVset(ag.vel, 0, 0, 0);
                dtVset(ag.nvel, 0, 0, 0);
                dtVset(ag.dvel, 0, 0, 0);
            }
        }
        const float vx = ag.vel[0], vz = ag.vel[2];
        // Below 0.01 units per second the direction is mostly noise, so the heading is left alone.
        if (vx * vx + vz * vz > 1e-4f) {
            // With x first, 0 degrees is +z and 90 is +x.
            const float target = std::atan2(vx, vz) * Mathf::Rad2Deg;
            // Turns the short way by at most angularSpeed * dt, 2.4 degrees for 120 at 0.02 s. The
            // step can pass 0 or 360, so the result is wrapped.
            s.heading =
                Mathf::Repeat(Mathf::MoveTowardsAngle(s.heading, target, s.params.angularSpeed * dt), 360.0f);
        }
    }
}

}  // namespace velkor::nav
