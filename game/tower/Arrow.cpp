/*
 * Carries a shot from flight to being stuck. While it flies, Update aims the nose and FixedUpdate
 * sweeps the path of the last step. Physics triggers and the sweep both end in OnTriggerEnter,
 * which stops the body, parents it to the collider, sorts the hit by the collider's name and
 * passes it to the Enemy at the collider's root. Clearing the flying flag there turns later
 * contacts away. From then on Update only holds a leg arrow at its height.
 */
#include "game/tower/Arrow.h"

#include <algorithm>

#include "game/tower/Enemy.h"
#include "game/tower/FreezeArea.h"
#include "game/tower/Tutorial.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

using namespace velkor;

namespace {
constexpr float kBloodRayLength = 1.5f;
constexpr float kBloodRayBack = 0.3f;  // the ray starts a little behind the tip, outside the body
constexpr int kSweepMask = Physics::DefaultRaycastLayers;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Transforms moved by game code reach the physics world once per step, before the first sweep.
long long g_syncedStep = -1;
}  // namespace

void Arrow::Reflect(TypeBuilder<Arrow>& t) {
    t.Field("arrowType", &Arrow::arrowType)
        .Field("freezeArea", &Arrow::freezeArea)
        .Field("explosion", &Arrow::explosion)
        .Field("hit", &Arrow::hit)
        .Field("iceHit", &Arrow::iceHit)
        .Field("legColliderNames", &Arrow::legColliderNames)
        .Field("chestBoneNames", &Arrow::chestBoneNames)
        .Field("headBoneNames", &Arrow::headBoneNames)
        .Field("flying", &Arrow::flying)
        .Field("startDistance", &Arrow::startDistance)
        .Property("hitClass", &Arrow::hitClass);
}

void Arrow::Awake() {
    rigidbodyComponent = GetComponent<Rigidbody>();
    audioSource = GetComponent<AudioSource>();
}

void Arrow::Start() {
    if (!rigidbodyComponent) rigidbodyComponent = GetComponent<Rigidbody>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void Arrow::Update() {
    if (flying && rigidbodyComponent) {
        const Vector3 v = rigidbodyComponent->velocity();
        // A body almost at rest gives no direction to look along, so the last heading stays.
        if (v.sqrMagnitude() > 1e-6f) transform()->LookAt(transform()->position() + v);
        return;
    }
    if (legEnemy_ && legEnemy_->leg) {
        // Only the height is replaced; x and z follow the parent collider. With startDistance 0.2,
        // a leg lifted to 0.7 puts the arrow at 0.9. Once the enemy is destroyed legEnemy_ reads
        // empty and this stops.
        Vector3 p = transform()->position();
        p.y = legEnemy_->leg->position().y + startDistance;
        transform()->set_position(p);
    }
}

void Arrow::FixedUpdate() {
    if (!flying) return;
    // The first step has no earlier position to sweep from, so it only records one.
    if (!swept_) {
        lastPosition_ = transform()->position();
        swept_ = true;
        return;
    }
    Sweep();
}

void Arrow::Sweep() {
    // The step number is shared by all arrows, so ten in flight cost one sync per step between
    // them.
    if (g_syncedStep != Time::fixedStepCount) {
        Physics::SyncTransforms();
        g_syncedStep = Time::fixedStepCount;
    }
    const Vector3 now = transform()->position();
    const Vector3 path = now - lastPosition_;
    const float length = path.magnitude();
    const Vector3 from = lastPosition_;
    // Stored before the early returns, so the next sweep starts where this one ended.
    lastPosition_ = now;
    // Too short a path has no usable direction, and the division by length below needs it above
    // zero.
    if (length < 1e-5f) return;
    for (const RaycastHit& h :
         Physics::RaycastAll(from, path / length, length, kSweepMask, QueryTriggerInteraction::Collide)) {
        // The arrow's own collider lies on the path too; skipping it and the pass-through ones
        // lets the sweep go on to what lies behind them.
        Collider* c = h.collider();
        if (!c || c->gameObject() == gameObject() || PassesThrough(c)) continue;
        // The tip where it met the collider, so the arrow sticks in its surface.
        transform()->set_position(h.point());
        OnTriggerEnter(c);
        return;
    }
}

bool Arrow::PassesThrough(const Collider* other) {
    return other->GetComponent<Arrow>() || other->GetComponent<FreezeArea>();
}

void Arrow::OnTriggerEnter(Collider* other) {
    if (!flying || !other || PassesThrough(other)) return;

    // The body must stop being simulated before it is parented, or physics would keep moving it
    // away from what it struck.
    if (rigidbodyComponent) {
        rigidbodyComponent->set_velocity(Vector3::zero());
        rigidbodyComponent->isKinematic = true;
    }
    // The world pose is kept, so the arrow stays at the contact point whatever the collider's own
    // scale or rotation.
    transform()->SetParent(other->transform(), true);
    if (auto* own = GetComponent<Collider>()) own->set_enabled(false);
    flying = false;

    // Colliders sit on body parts while the Enemy is looked for on the root object, so an enemy
    // must not be parented under anything.
    GameObject* target = other->transform()->root()->gameObject();
    Enemy* enemy = target->GetComponent<Enemy>();
    // A dead enemy stays in the scene until the frame ends; a hit on it still sticks and sounds
    // but costs it nothing.
    if (enemy && enemy->isDead()) enemy = nullptr;
    const Vector3 at = transform()->position();
    if (arrowType == arrowTypes::Freeze && freezeArea)
        Instantiate(freezeArea.get(), at, Quaternion::identity());

    if (enemy && !enemy->freeze) {
        const Vector3 forward = transform()->forward();
        RaycastHit h;
        // Starting 0.3 behind the tip and adding 0.3 to the length keeps the reach at 1.5 past the
        // tip. The arrow's own collider is already off, so it cannot be what the ray finds.
        if (Physics::Raycast(at - forward * kBloodRayBack, forward, h, kBloodRayLength + kBloodRayBack,
                             Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide)) {
            Enemy* struck = h.collider()->transform()->root()->gameObject()->GetComponent<Enemy>();
            if (struck && struck->bloodEffect) {
                GameObject* blood =
                    Instantiate(struck->bloodEffect.get(), h.point(), transform()->rotation(), transform());
                // Half a turn points the effect back against the flight.
                if (blood) blood->transform()->Rotate(Vector3{0.0f, 180.0f, 0.0f}, Space::Self);
            }
        }
    }
    if (Transform* effect = transform()->Find("effect"))
        if (auto* ps = effect->GetComponent<ParticleSystem>()) ps->Stop();

    const std::string& name = other->gameObject()->name();
    float pitch = 3.0f;
    float volume = 0.4f;
    // The first list holding the name wins, in the order leg, chest, head. A name in none of them
    // is a miss even on an enemy's body, with the high, quiet sound set above.
    if (Contains(legColliderNames, name)) {
        hitClass_ = "leg";
        pitch = 1.0f;
        volume = 0.7f;
        if (enemy) {
            if (enemy->leg) startDistance = std::abs(enemy->leg->position().y - at.y);
            legEnemy_ = enemy;
            // The routine runs on this arrow, so it stops if the arrow is destroyed during its
            // wait.
            StartCoroutine(enemy->legHit());
        }
    } else if (Contains(chestBoneNames, name)) {
        hitClass_ = "chest";
        pitch = 1.0f;
        volume = 0.8f;
        if (enemy) enemy->hit();
    } else if (Contains(headBoneNames, name)) {
        hitClass_ = "head";
        pitch = 1.0f;
        volume = 1.0f;
        if (enemy) StartCoroutine(enemy->headShot(gameObject()));
    } else {
        hitClass_ = "miss";
    }
    playAudio(pitch, volume, enemy);
    if (auto* tutorial = target->GetComponent<Tutorial>()) tutorial->hit();

    // Comes last, so the struck enemy has taken the direct hit before the explosion is created.
    if (arrowType == arrowTypes::Explode) {
        if (explosion) Instantiate(explosion.get(), at, Quaternion::identity());
        Destroy(gameObject());
    }
}

void Arrow::playAudio(float pitch, float volume, Enemy* enemy) {
    if (!audioSource) return;
    if (enemy && enemy->freeze) {
        audioSource->pitch = 1.5f;
        if (iceHit) audioSource->PlayOneShot(iceHit);
        return;
    }
    audioSource->pitch = pitch;
    audioSource->volume = volume;
    if (hit) audioSource->PlayOneShot(hit);
}
