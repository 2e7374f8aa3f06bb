#pragma once
// The archer on the tower. A press anywhere on the play area starts an aim, a vertical drag bends the
// archer's spine and chest (dragging up aims higher, at most maxAimRotation degrees either way), the
// ballistic curve of the shot is drawn while the pointer is down, and the release fires the current
// arrow at shootingForce along the "Arrow pointer"'s right axis. The next shot is blocked for half a
// second and while the "Reloading" animation state plays. A shot with a special arrow selected hands
// that arrow back to the Manager to recharge and returns to the normal arrow.
//
// Per aim: idle -> press (drag origin taken; an aim only when the press is off the interface and the
// time scale is exactly 1) -> held (curve, "Aiming" true, the draw sound once per shot) -> release
// (fire if allowed, "Aiming" false).
//
// Our archers are built with "Arrow pointer" under the chest bone, so it follows the bend by itself;
// the bend is a pitch about each bone's own z axis (the bones' y axis is the body's twist, which would
// swing the shot off its lane).

#include "game/tower/TowerPointer.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Animator;
class AudioSource;
class LineRenderer;
class Transform;
}  // namespace velkor

class Manager;

class PlayerArcher : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<PlayerArcher>& t);

    float shootingForce = 35.0f;
    velkor::Ref<velkor::GameObject> idleArrow;
    velkor::Ref<velkor::Transform> spine;
    velkor::Ref<velkor::Transform> chest;
    velkor::Ref<velkor::AudioSource> bowPullAudio;
    velkor::Ref<velkor::AudioSource> bowShootAudio;
    velkor::Ref<velkor::Animator> animator;
    velkor::Ref<velkor::GameObject> arrow;
    velkor::Ref<velkor::LineRenderer> lineRenderer;
    int predictionLineSteps = 0;
    velkor::Ref<velkor::GameObject> arrowPointer;
    velkor::Color defaultLineColor = velkor::Color::white();
    velkor::Ref<Manager> manager;
    float mouseStart = 0.0f;
    float zRotation = 0.0f;
    bool canAim = true;
    bool canFire = true;
    bool readyToShoot = false;

    // Computes the curve from S with velocity U under gravity g and draws it: up to
    // maxPredictionLineSteps points, one step about one unit of length at the start speed, the last
    // point the first that touches a collider.
    void ShowArrowPrediction(velkor::Vector3 initialPosition, velkor::Vector3 initialVelocity,
                             velkor::Vector3 gravity);
    // The colour of the aim curve (the line's material).
    void SetLineColor(velkor::Color color);
    // Where the next shot leaves from and how fast, as the archer stands now.
    [[nodiscard]] velkor::Vector3 LaunchPoint() const;
    [[nodiscard]] velkor::Vector3 LaunchVelocity() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

   private:
    velkor::Routine ArrowFired();
    [[nodiscard]] bool Reloading() const;
    void Fire();
    void Bend(velkor::Transform* bone, velkor::Quaternion& rest, velkor::Quaternion& bent);

    TowerPointer pointer_;
    velkor::Quaternion spineRest_, spineBent_, chestRest_, chestBent_;
    bool bendKnown_ = false;
};
