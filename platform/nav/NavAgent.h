#pragma once

#include <cstdint>

namespace velkor::nav {

// Names one agent of a NavCrowd. Ids go stale when their agent is removed; a stale or default id is
// refused by every call (false, zero or nothing), never confused with the agent reusing its slot.
struct AgentId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never handed out
    [[nodiscard]] bool IsValid() const { return generation != 0; }
    bool operator==(const AgentId&) const = default;
};

// How hard an agent works to steer around the agents near it. None only keeps bodies apart by
// collision; higher settings sample more candidate velocities and cost more per update.
enum class ObstacleAvoidance { None, Low, Medium, Good, High };

// An agent's body and motion. Lengths in world units, speeds in units per second, angular speed in
// degrees per second.
struct AgentParams {
    float radius = 0.5f;  // clamped to the crowd's maxAgentRadius
    float height = 2.0f;
    float speed = 3.5f;         // top speed along the path
    float acceleration = 8.0f;  // also the braking rate when stopped
    // The agent halts (velocity zero) once its remaining path distance is at most this. With 0 it
    // halts within a few centimetres of the destination.
    float stoppingDistance = 0.0f;
    float angularSpeed = 120.0f;  // how fast Heading turns towards the direction of motion
    // Low keeps 500 chasing agents within about 1.6 ms an update; Medium costs about 15% more.
    ObstacleAvoidance avoidance = ObstacleAvoidance::Low;
};

}  // namespace velkor::nav
