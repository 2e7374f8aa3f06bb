/*
 * Turns pointer input into a bow shot, split over the two frame callbacks. Update polls pointer_,
 * decides whether a press may aim and draws the predicted curve. LateUpdate reads that same poll,
 * turns the drag into zRotation, bends the bones on top of the frame's pose and fires on release.
 * canAim refuses a press until its release, while canFire blocks only the shot, so aiming during
 * the pause between shots still works.
 */
#include "game/tower/PlayerArcher.h"

#include <cmath>
#include <vector>

#include "game/tower/MainGameData.h"
#include "game/tower/Manager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"

using namespace velkor;

namespace {
constexpr float kLaunchBack = -0.3f;  // the curve starts this far along the nocked arrow's right axis
constexpr float kProbeRadius = 0.1f;  // a curve point touching a collider ends the curve
constexpr float kShotPause = 0.5f;    // seconds between shots
constexpr float kSpineShare = 0.5f;   // each of the two bones takes half the aim
const char* const kReloading = "Reloading";

// Exact for constant acceleration, so the points lie on the true parabola whatever dt is. The
// position goes first because it needs the velocity from the start of the step.
void Advance(Vector3& p, Vector3& v, Vector3 g, float dt) {
    p = p + v * dt + g * (0.5f * dt * dt);
    v = v + g * dt;
}
}  // namespace

void PlayerArcher::Reflect(TypeBuilder<PlayerArcher>& t) {
    t.Field("shootingForce", &PlayerArcher::shootingForce)
        .Field("idleArrow", &PlayerArcher::idleArrow)
        .Field("spine", &PlayerArcher::spine)
        .Field("chest", &PlayerArcher::chest)
        .Field("bowPullAudio", &PlayerArcher::bowPullAudio)
        .Field("bowShootAudio", &PlayerArcher::bowShootAudio)
        .Field("animator", &PlayerArcher::animator)
        .Field("arrow", &PlayerArcher::arrow)
        .Field("lineRenderer", &PlayerArcher::lineRenderer)
        .Field("predictionLineSteps", &PlayerArcher::predictionLineSteps)
        .Field("arrowPointer", &PlayerArcher::arrowPointer)
        .Field("defaultLineColor", &PlayerArcher::defaultLineColor)
        .Field("mouseStart", &PlayerArcher::mouseStart)
        .Field("zRotation", &PlayerArcher::zRotation)
        .Field("canAim", &PlayerArcher::canAim)
        .Field("canFire", &PlayerArcher::canFire)
        .Field("readyToShoot", &PlayerArcher::readyToShoot)
        .Property("LaunchPoint", &PlayerArcher::LaunchPoint)
        .Property("LaunchVelocity", &PlayerArcher::LaunchVelocity)
        .Method("ShowArrowPrediction", &PlayerArcher::ShowArrowPrediction);
}

void PlayerArcher::Start() {
    manager = FindObjectOfType<Manager>();
    lineRenderer = GetComponent<LineRenderer>();
    if (Transform* p = transform()->Find("Arrow pointer")) arrowPointer = p->gameObject();
    if (!arrowPointer) {
        // Find looks only at direct children, so a pointer nested under a bone needs this search,
        // which includes inactive objects.
        for (Transform* t : GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name() == "Arrow pointer") arrowPointer = t->gameObject();
    }
    if (lineRenderer) {
        defaultLineColor = lineRenderer->material().color;
        lineRenderer->set_positionCount(0);
    }
    if (manager && manager->data) arrow = manager->data->defaultArrow;
    canAim = true;
    canFire = true;
}

void PlayerArcher::SetLineColor(Color color) {
    if (lineRenderer) lineRenderer->material().color = color;
}

bool PlayerArcher::Reloading() const {
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(kReloading);
}

Vector3 PlayerArcher::LaunchPoint() const {
    if (!idleArrow) return transform()->position();
    return idleArrow->transform()->position() + idleArrow->transform()->right() * kLaunchBack;
}

Vector3 PlayerArcher::LaunchVelocity() const {
    const Transform* dir = arrowPointer ? arrowPointer->transform() : transform();
    return dir->right() * shootingForce;
}

void PlayerArcher::Update() {
    pointer_.Poll();
    if (pointer_.pressed()) {
        mouseStart = pointer_.position().y;
        // A refused press stays refused until LateUpdate sees its release, even if the pointer
        // leaves the interface or time resumes meanwhile.
        if (pointer_.pressOverUi() || Time::timeScale != 1.0f) canAim = false;
    }
    if (pointer_.held() && !Reloading() && canAim) {
        if (animator) animator->SetBool("Aiming", true);
        ShowArrowPrediction(LaunchPoint(), LaunchVelocity(), Physics::gravity());
        if (!readyToShoot) {
            if (bowPullAudio) bowPullAudio->Play();
            readyToShoot = true;
        }
    }
    if (idleArrow) {
        bool hidden = false;
        if (Reloading()) {
            // normalizedTime also counts finished loops, so only its fraction is used: 2.3 gives
            // 0.3 and hides the nocked arrow, 2.7 gives 0.7 and shows it.
            const float n = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
            hidden = n - std::floor(n) < 0.5f;
        }
        idleArrow->SetActive(!hidden);
    }
}

// rest and bent carry one bone's pose between frames, so each bone needs its own pair. Until
// bendKnown_ is set they hold no real pose and are not compared. A bone the animation has moved
// fails the comparison, and its new pose becomes the rest.
void PlayerArcher::Bend(Transform* bone, Quaternion& rest, Quaternion& bent) {
    // Unanimated bones keep last frame's bend: take it off before adding this frame's.
    if (bendKnown_ && bone->localRotation() == bent) bone->set_localRotation(rest);
    rest = bone->localRotation();
    bone->Rotate(Vector3{0.0f, 0.0f, zRotation * kSpineShare}, Space::Self);
    bent = bone->localRotation();
}

void PlayerArcher::LateUpdate() {
    if (canAim) {
        if (pointer_.held()) {
            const float limit =
                static_cast<float>(manager && manager->data ? manager->data->maxAimRotation : 0);
            const float sensitivity = manager && manager->data ? manager->data->sensitivity : 1.0f;
            // With sensitivity 1, a drag of 100 gives 10 degrees before the clamp. Without manager
            // data the limit is 0 and so is the aim.
            zRotation =
                Mathf::Clamp((pointer_.position().y - mouseStart) * (sensitivity / 10.0f), -limit, limit);
        } else if (static_cast<int>(zRotation) != 0) {
            // Eases back by one degree per frame, not per second. The cast to int stops it within
            // a degree of zero, so 12.4 settles at 0.4 after 12 frames instead of stepping back
            // and forth across zero.
            zRotation += zRotation <= 0.0f ? 1.0f : -1.0f;
        }
        if (spine && chest) {
            Bend(spine.get(), spineRest_, spineBent_);
            Bend(chest.get(), chestRest_, chestBent_);
            bendKnown_ = true;
        }
    }
    if (!pointer_.released()) return;
    if (lineRenderer) lineRenderer->set_positionCount(0);
    // Such a release fires nothing, but it ends a refused press, so the next press can aim again.
    if (Reloading() || !canAim) {
        canAim = true;
        return;
    }
    if (canFire) Fire();
    if (animator) animator->SetBool("Aiming", false);
    canAim = true;
}

void PlayerArcher::Fire() {
    if (!arrow || !idleArrow) return;
    const Vector3 velocity = LaunchVelocity();
    GameObject* shot =
        Instantiate(arrow.get(), idleArrow->transform()->position(), Quaternion::LookRotation(velocity));
    if (shot)
        if (auto* body = shot->GetComponent<Rigidbody>()) body->set_velocity(velocity);
    readyToShoot = false;
    if (bowShootAudio) bowShootAudio->Play();
    StartCoroutine(ArrowFired());
    Manager* m = manager.get();
    MainGameData* data = m ? m->data : nullptr;
    // The index has to be used before selectedArrow is cleared below. A normal shot has -1 here,
    // fails the range test and restarts no timer.
    if (m && data && m->selectedArrow >= 0 &&
        m->selectedArrow < static_cast<int>(data->specialArrows.size())) {
        const auto i = static_cast<size_t>(m->selectedArrow);
        if (i < m->buttonsTime.size()) m->buttonsTime[i] = 0.0f;
        if (GameObject* b = data->specialArrows[i].button.get())
            if (Transform* bar = b->transform()->Find("loading bar"))
                if (auto* img = bar->GetComponent<Image>()) img->color = data->buttonLoadingColor;
    }
    if (data) arrow = data->defaultArrow;
    SetLineColor(defaultLineColor);
    if (m) {
        m->resetButtonOutline();
        m->selectedArrow = -1;
    }
}

Routine PlayerArcher::ArrowFired() {
    canFire = false;
    co_await WaitForSeconds(kShotPause);
    canFire = true;
}

void PlayerArcher::ShowArrowPrediction(Vector3 initialPosition, Vector3 initialVelocity, Vector3 gravity) {
    const int most = manager && manager->data ? manager->data->maxPredictionLineSteps : 0;
    const float speed = initialVelocity.magnitude();
    // At speed 35, dt is 1/35 of a second. A zero speed gives dt 0, which leaves every point at
    // the start instead of dividing by zero.
    const float dt = speed > 0.0f ? 1.0f / speed : 0.0f;
    // Poses changed this frame must reach the physics scene before the sphere checks.
    Physics::SyncTransforms();
    predictionLineSteps = 0;
    Vector3 p = initialPosition;
    Vector3 v = initialVelocity;
    for (int i = 0; i < most; ++i) {
        ++predictionLineSteps;
        if (Physics::CheckSphere(p, kProbeRadius, Physics::AllLayers)) break;
        Advance(p, v, gravity, dt);
    }
    if (!lineRenderer) return;
    // The second pass repeats the same steps from the same start, so its points match those probed
    // above.
    std::vector<Vector3> points(static_cast<size_t>(predictionLineSteps));
    p = initialPosition;
    v = initialVelocity;
    for (auto& point : points) {
        point = p;
        Advance(p, v, gravity, dt);
    }
    lineRenderer->SetPositions(points);
}
