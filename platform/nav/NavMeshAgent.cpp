/*
 * Links a scene component to an agent inside its scene's crowd. Joining creates the crowd agent
 * and hands it the stored flags, parameters, heading and remembered destination; the crowd
 * pointer, scene and id are then set and cleared together. PreStep pushes what game code changed
 * into the crowd, and PostStep writes the simulated position and heading back to the transform.
 * PreStep finds changes by comparing with the last values seen, so code here that writes the
 * transform must refresh them, or its own write would count as a move by game code.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavigationSystem.h"

namespace velkor {

namespace {

// A transform further than this from where the agent last put it was moved by game code.
constexpr float kMovedDistance = 1e-4f;
constexpr float kTurnedDegrees = 0.01f;

// Heading in degrees around y, 0 along +z and 90 along +x (atan2(1, 0)). A forward vector that is
// almost vertical has no usable heading and gives 0.
float YawOf(Quaternion q) {
    const Vector3 f = q * Vector3::forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return 0.0f;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

bool SameParams(const nav::AgentParams& a, const nav::AgentParams& b) {
    // Exact comparison is enough, because this only detects edits since the last push. A new
    // parameter must be added here too, or changing it alone would not reach the crowd.
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
           a.acceleration == b.acceleration && a.stoppingDistance == b.stoppingDistance &&
           a.angularSpeed == b.angularSpeed && a.avoidance == b.avoidance;
}

std::string Describe(const NavMeshAgent& a) {
    return "NavMeshAgent on \"" + a.gameObject()->HierarchyPath() + "\"";
}

std::string SceneName(const Scene* s) {
    return s ? "scene \"" + s->name + "\"" : "no scene";
}

}  // namespace

nav::AgentParams NavMeshAgent::Params() const {
    nav::AgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.angularSpeed = angularSpeed;
    return p;
}

Vector3 NavMeshAgent::FootOf(Vector3 transformPosition) const {
    // The crowd works with points on the mesh, the transform sits baseOffset higher: with
    // baseOffset 0.5, a transform at y 3 has its foot at 2.5. Adding the offset back undoes this.
    return transformPosition - Vector3::up() * baseOffset;
}

bool NavMeshAgent::Join(std::optional<Vector3> at) {
    // An agent already in a crowd stays where it is; `at` is then ignored.
    if (crowd_) return true;
    if (!isActiveAndEnabled() || !Runtime::HasCurrent()) return false;
    Scene* scene = gameObject()->scene();
    nav::NavCrowd* crowd = scene ? NavigationSystem::Get().CrowdOf(scene) : nullptr;
    if (crowd == nullptr) {
        Debug::LogOnce(LogLevel::Warning, Describe(*this) + ": " + SceneName(scene) +
                                              " has no navigation mesh; the agent stays where it is");
        return false;
    }
    const nav::AgentParams params = Params();
    const nav::AgentId id = crowd->AddAgent(FootOf(at.value_or(transform()->position())), params);
    if (!id.IsValid()) {
        Debug::LogOnce(LogLevel::Warning,
                       Describe(*this) + " cannot enter the crowd of " + SceneName(scene) +
                           ": too far from its navigation mesh, or the crowd is full; it stays "
                           "where it is");
        return false;
    }
    crowd_ = crowd;
    scene_ = scene;
    id_ = id;
    pushed_ = params;
    // The new crowd agent knows nothing of a stop set earlier, so it is passed on before any
    // destination is restored.
    if (stopped_) crowd_->Stop(id_);
    lastRotation_ = transform()->rotation();
    crowd_->SetHeading(id_, YawOf(lastRotation_));
    // Read back from the crowd so that PostStep compares like with like, and joining alone does
    // not turn the transform.
    lastHeading_ = crowd_->Heading(id_);
    if (resumeDestination_) crowd_->SetDestination(id_, *resumeDestination_);
    // Cleared only after a successful join; the failing returns above keep it for the next try.
    resumeDestination_.reset();
    // Snapped onto the mesh at once.
    if (updatePosition) transform()->set_position(crowd_->Position(id_) + Vector3::up() * baseOffset);
    lastPosition_ = transform()->position();
    return true;
}

void NavMeshAgent::Leave() {
    // Does not save the destination: a caller that wants to keep it must read it before this call,
    // while the id is still valid.
    if (crowd_) crowd_->RemoveAgent(id_);
    crowd_ = nullptr;
    scene_ = nullptr;
    id_ = {};
}

void NavMeshAgent::Detach(bool keepDestination) {
    // Reads from the crowd, so with keepDestination the crowd must still be alive here. Unlike
    // Leave, it does not remove the agent from it.
    if (keepDestination && crowd_) resumeDestination_ = crowd_->Destination(id_);
    crowd_ = nullptr;
    scene_ = nullptr;
    id_ = {};
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // When joining fails the target is not remembered, so the caller has to ask again.
    if (!Join()) return false;
    return crowd_->SetDestination(id_, target);
}

Vector3 NavMeshAgent::destination() const {
    // Outside a crowd this is the agent's own foot point, even while a destination is waiting to
    // be resumed.
    if (!crowd_) return FootOf(transform()->position());
    return crowd_->Destination(id_).value_or(crowd_->Position(id_));
}

void NavMeshAgent::set_isStopped(bool stopped) {
    // Stored even without a crowd, since Join applies it later.
    stopped_ = stopped;
    if (!crowd_) return;
    if (stopped)
        crowd_->Stop(id_);
    else
        crowd_->Resume(id_);
}

bool NavMeshAgent::pathPending() const {
    return crowd_ && crowd_->PathPending(id_);
}

bool NavMeshAgent::hasPath() const {
    return crowd_ && crowd_->HasPath(id_);
}

float NavMeshAgent::remainingDistance() const {
    return crowd_ ? crowd_->RemainingDistance(id_) : 0.0f;
}

Vector3 NavMeshAgent::velocity() const {
    return crowd_ ? crowd_->Velocity(id_) : Vector3{};
}

Vector3 NavMeshAgent::nextPosition() const {
    return crowd_ ? crowd_->Position(id_) + Vector3::up() * baseOffset : transform()->position();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    // Outside a crowd, warping means joining at the given point, which also takes up a remembered
    // destination.
    if (!crowd_) return Join(position);
    if (!crowd_->Warp(id_, FootOf(position))) return false;
    if (updatePosition) transform()->set_position(crowd_->Position(id_) + Vector3::up() * baseOffset);
    // Without this the next PreStep would see the jump as a move by game code and warp again.
    lastPosition_ = transform()->position();
    return true;
}

void NavMeshAgent::ResetPath() {
    // Otherwise a later Join would bring the forgotten destination back.
    resumeDestination_.reset();
    if (crowd_) crowd_->ResetPath(id_);
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::Get().AddAgent(this);
    // Before the first Start the join is left to Start; started_ is never reset, so enabling again
    // joins at once.
    if (started_) Join();
}

void NavMeshAgent::Start() {
    started_ = true;
    Join();
}

void NavMeshAgent::OnDisable() {
    Leave();
    // Disabling drops the path for good, but stopped_ survives and applies again on the next join.
    resumeDestination_.reset();
    if (NavigationSystem* system = NavigationSystem::Find()) system->RemoveAgent(this);
}

void NavMeshAgent::PreStep() {
    if (!crowd_) {
        if (!started_ || !Join()) return;
    }
    if (gameObject()->scene() != scene_) {
        // Moved into another scene (re-parented, kept across loads): walk on its mesh from here.
        const std::optional<Vector3> destination = crowd_->Destination(id_);
        Leave();
        resumeDestination_ = destination;
        if (!Join()) return;
    }
    if (const nav::AgentParams p = Params(); !SameParams(p, pushed_)) {
        crowd_->SetParams(id_, p);
        pushed_ = p;
    }
    const Vector3 position = transform()->position();
    if (updatePosition && (position - lastPosition_).sqrMagnitude() > kMovedDistance * kMovedDistance) {
        // On failure the agent leaves the crowd but keeps its destination, and each later PreStep
        // tries to join from wherever the transform is then.
        if (!crowd_->Warp(id_, FootOf(position))) {
            Debug::LogOnce(LogLevel::Warning, Describe(*this) + " was moved off the navigation mesh of " +
                                                  SceneName(scene_) + "; it waits until it is back on");
            const std::optional<Vector3> destination = crowd_->Destination(id_);
            Leave();
            resumeDestination_ = destination;
            return;
        }
    }
    // Also kept current while updatePosition is off, so that switching it on does not turn older
    // moves into a warp.
    lastPosition_ = position;
    if (updateRotation) {
        const Quaternion rotation = transform()->rotation();
        // lastRotation_ changes only past the threshold, so slow turns add up: at 0.004 degrees a
        // frame the third frame passes 0.01.
        if (Quaternion::Angle(rotation, lastRotation_) > kTurnedDegrees) {
            crowd_->SetHeading(id_, YawOf(rotation));
            lastHeading_ = crowd_->Heading(id_);
            lastRotation_ = rotation;
        }
    }
}

void NavMeshAgent::PostStep() {
    if (!crowd_) return;
    if (updatePosition) {
        transform()->set_position(crowd_->Position(id_) + Vector3::up() * baseOffset);
        // Stores what the transform itself returns, which is what the next PreStep will compare
        // with.
        lastPosition_ = transform()->position();
    }
    if (updateRotation) {
        const float heading = crowd_->Heading(id_);
        // The write replaces the whole rotation and drops pitch and roll, so it happens only when
        // the crowd's heading has really changed. Smaller changes add up, because lastHeading_
        // moves only on a write.
        if (std::fabs(Mathf::DeltaAngle(lastHeading_, heading)) > 1e-3f) {
            transform()->set_rotation(Quaternion::Euler(0.0f, heading, 0.0f));
            lastRotation_ = transform()->rotation();
            lastHeading_ = heading;
        }
    }
}

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    // Plain fields need no setter because PreStep notices their changes; destination and isStopped
    // go through setters that act on the crowd.
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Property("enabled", &NavMeshAgent::enabled, &NavMeshAgent::set_enabled)
        .Property("destination", &NavMeshAgent::destination, &NavMeshAgent::set_destination)
        .Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::set_isStopped)
        .Property("pathPending", &NavMeshAgent::pathPending)
        .Property("hasPath", &NavMeshAgent::hasPath)
        .Property("remainingDistance", &NavMeshAgent::remainingDistance)
        .Property("velocity", &NavMeshAgent::velocity)
        .Property("nextPosition", &NavMeshAgent::nextPosition)
        .Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh)
        .Method("SetDestination", &NavMeshAgent::SetDestination)
        .Method("Warp", &NavMeshAgent::Warp)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace velkor
