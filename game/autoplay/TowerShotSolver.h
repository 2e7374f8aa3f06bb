#pragma once
// The tower bot's ballistics: where an arrow loosed with a given aim value meets a walker, and which
// aim value makes it meet a chosen point of that walker (its head, its chest).
//
// The archer's aim value (PlayerArcher's zRotation, degrees) pitches the launch in its own vertical
// plane, one degree of elevation per degree of aim (half on the spine, half on the chest, about
// parallel axes), so the launch velocity measured at one aim value gives the launch at any other. The
// flight is stepped as the physics steps it (velocity first, then position, every fixed step), and
// the walker moves on meanwhile along its straight path.
//
// Times are seconds of game time after the frame in which the arrow is loosed.

#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

namespace VelkorProject {

struct TowerShot {
    velkor::Vector3 launchPoint;     // where the arrow is created
    velkor::Vector3 launchVelocity;  // the launch at aim value `aimNow`
    float aimNow = 0.0f;
    velkor::Vector3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f;  // seconds per physics step
    float firstStep = 0.02f;  // from the shot to the first physics step, in (0, fixedStep]
};

// The point aimed at, where it is when the arrow is loosed, and how it moves.
struct TowerMark {
    velkor::Vector3 point;
    velkor::Vector3 velocity;
};

struct TowerShotPath {
    bool reaches = false;  // the arrow gets as far out as the mark before falling out of reach
    float above = 0.0f;    // how far above the mark the arrow passes (below when negative)
    float aside = 0.0f;    // how far the mark stands off the arrow's vertical plane
    float time = 0.0f;     // when the arrow gets there
    // The arrow's positions from the launch up to where it passes the mark (the last point).
    std::vector<velkor::Vector3> points;
};

class TowerShotSolver {
   public:
    // Steps of the flight looked at: eight seconds, far beyond any lane.
    static constexpr int kMostSteps = 400;
    // An arrow this far below the mark without having reached it never will.
    static constexpr float kOutOfReach = 30.0f;

    // The launch velocity for aim value `aim`: the launch at `aimNow` raised by aim - aimNow degrees
    // in its vertical plane.
    [[nodiscard]] static velkor::Vector3 LaunchAt(const TowerShot& shot, float aim);
    // Where an arrow loosed at aim value `aim` passes the mark.
    [[nodiscard]] static TowerShotPath Fly(const TowerShot& shot, float aim, const TowerMark& mark);
    // The aim value in [lowest, highest] whose arrow passes through the mark (within a hundredth of
    // a unit), taking the flattest such flight; nothing when every aim in the range passes above it
    // or every one below.
    [[nodiscard]] static std::optional<float> Solve(const TowerShot& shot, const TowerMark& mark,
                                                    float lowest, float highest);
};

}  // namespace VelkorProject
