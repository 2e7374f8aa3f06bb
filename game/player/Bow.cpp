/*
 * Turns a shot request into arrows with the right pose, speed, damage and range. Each Shoot method
 * first passes its own gate through Ready, then has Spawn create the arrows, and plays its
 * particle effect last. Damage is worked out at the moment of the shot from the mode's base value,
 * the equipped bow and the upgrades, so a change of bow affects the next arrow but not those in
 * flight.
 */
#include "game/player/Bow.h"

#include <limits>
#include <string>

#include "game/player/Arrow.h"
#include "game/progression/AbilityDataController.h"
#include "game/progression/BowDataController.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void Bow::Reflect(TypeBuilder<Bow>& t) {
    t.Static("instance", &Bow::instance, false)
        .Field("activeBow", &Bow::activeBow)
        .Field("spawnPoint", &Bow::spawnPoint)
        .Field("normalArrowParticle", &Bow::normalArrowParticle)
        .Field("tripleArrowParticle", &Bow::tripleArrowParticle)
        .Field("PowerArrowParticle", &Bow::PowerArrowParticle)
        .Field("normalArrow", &Bow::normalArrow)
        .Field("normalArrowManaCost", &Bow::normalArrowManaCost)
        .Field("normalArrowFireRate", &Bow::normalArrowFireRate)
        .Field("normalArrowSpeed", &Bow::normalArrowSpeed)
        .Field("normalArrowDamage", &Bow::normalArrowDamage)
        .Field("normalArrowRange", &Bow::normalArrowRange)
        .Field("tripleArrow", &Bow::tripleArrow)
        .Field("tripleArrowManaCost", &Bow::tripleArrowManaCost)
        .Field("tripleArrowFireRate", &Bow::tripleArrowFireRate)
        .Field("tripleArrowSeperation", &Bow::tripleArrowSeperation)
        .Field("tripleArrowSpreadAngle", &Bow::tripleArrowSpreadAngle)
        .Field("tripleArrowSpeed", &Bow::tripleArrowSpeed)
        .Field("tripleArrowDamage", &Bow::tripleArrowDamage)
        .Field("tripleArrowRange", &Bow::tripleArrowRange)
        .Field("powerArrow", &Bow::powerArrow)
        .Field("powerArrowManaCost", &Bow::powerArrowManaCost)
        .Field("powerArrowFireRate", &Bow::powerArrowFireRate)
        .Field("powerArrowSpeed", &Bow::powerArrowSpeed)
        .Field("powerArrowDamage", &Bow::powerArrowDamage)
        .Field("powerArrowRange", &Bow::powerArrowRange)
        .Field("nextNormalArrowShotTime", &Bow::nextNormalArrowShotTime)
        .Field("nextTripleArrowShotTime", &Bow::nextTripleArrowShotTime)
        .Field("nextPowerArrowShotTime", &Bow::nextPowerArrowShotTime)
        .Field("bowBasePower", &Bow::bowBasePower)
        .Method("ActivateBow", &Bow::ActivateBow)
        .Method("ShootNormalArrow", &Bow::ShootNormalArrow)
        .Method("ShootTripleArrow", &Bow::ShootTripleArrow)
        .Method("ShootPowerArrow", &Bow::ShootPowerArrow);
}

void Bow::Awake() {
    ClaimInstance();
    // The hero carries the bow equipped in the shop, in every run and after every restart.
    ActivateBow(BowDataController::SelectedBowID());
}

void Bow::OnDestroy() {
    ReleaseInstance();
}

void Bow::ActivateBow(int bowID) {
    const std::string name = std::to_string(bowID);
    GameObject* chosen = nullptr;
    for (Transform* child : transform()->children()) {
        // Every child is hidden, including the chosen one, which is shown again after the loop. If
        // two children share the name, the first is taken.
        child->gameObject()->SetActive(false);
        if (!chosen && child->name() == name) chosen = child->gameObject();
    }
    if (!chosen) return;
    activeBow = chosen;
    chosen->SetActive(true);
    // The bounds check protects the table lookup; for an id outside it the model still changes,
    // but bowBasePower keeps its previous value.
    if (bowID >= 0 && bowID < static_cast<int>(kBasePower.size()))
        bowBasePower = kBasePower[static_cast<size_t>(bowID)];
}

int Bow::NormalArrowDamage() const {
    // With a base damage of 1 and bow id 3, whose bonus is 22, this gives 23 plus the whole part
    // of the bow's power.
    return normalArrowDamage + static_cast<int>(BowDataController::GetBowPower()) + bowBasePower;
}

int Bow::TripleArrowDamage() const {
    // Both upgrade terms are cut to whole numbers before they are added, so 1.6 and 1.6 add 2, not
    // 3.
    return tripleArrowDamage + static_cast<int>(BowDataController::GetBowPower()) + bowBasePower +
           static_cast<int>(AbilityDataController::GetTripleShotDamage());
}

int Bow::PowerArrowDamage() const {
    return powerArrowDamage + static_cast<int>(BowDataController::GetBowPower()) + bowBasePower +
           static_cast<int>(AbilityDataController::GetPowerShotDamage());
}

bool Bow::Ready(float& nextShotTime, float fireRate) {
    const auto now = static_cast<float>(Time::time);
    // The comparison is strict, so a shot at exactly the stored time is refused.
    if (!(now > nextShotTime)) return false;
    // A rate of zero (or less) allows no second shot.
    nextShotTime = fireRate > 0.0f ? now + 1.0f / fireRate : std::numeric_limits<float>::infinity();
    return true;
}

Arrow* Bow::Spawn(const Arrow* original, Vector3 position, Quaternion rotation, float speed, int damage,
                  float range) {
    Arrow* arrow = Instantiate(original, position, rotation);
    if (!arrow) return nullptr;
    // The values are written right after creation because Arrow::Start fixes the lifetime from
    // Range and speed when the arrow first becomes active.
    arrow->speed = speed;
    arrow->damage = damage;
    // An arrow with a z scale of 1 and a range of 15 gets 14, which at speed 35 gives a flight of
    // 0.4 s.
    arrow->Range = range - arrow->transform()->localScale().z;
    return arrow;
}

void Bow::ShootNormalArrow() {
    // The gate moves on before the references are checked, so a shot without a spawnPoint or arrow
    // still uses up its turn and plays the effect.
    if (!Ready(nextNormalArrowShotTime, normalArrowFireRate)) return;
    if (spawnPoint && normalArrow) {
        Spawn(normalArrow, spawnPoint->position(), spawnPoint->rotation(), normalArrowSpeed,
              NormalArrowDamage(), normalArrowRange);
    }
    if (normalArrowParticle) normalArrowParticle->Play();
}

void Bow::ShootTripleArrow() {
    if (!Ready(nextTripleArrowShotTime, tripleArrowFireRate)) return;
    if (spawnPoint && tripleArrow) {
        // Worked out once for the volley; each of the three arrows carries the full amount, so a
        // target struck by all of them takes it three times.
        const int damageEach = TripleArrowDamage();
        const Vector3 position = spawnPoint->position();
        // The offset follows the spawn point's own right axis, so the arrows stay side by side
        // whichever way the hero faces.
        const Vector3 side = spawnPoint->right() * tripleArrowSeperation;
        const Vector3 euler = spawnPoint->eulerAngles();
        const Vector3 spread{0.0f, tripleArrowSpreadAngle, 0.0f};
        Spawn(tripleArrow, position, spawnPoint->rotation(), tripleArrowSpeed, damageEach, tripleArrowRange);
        // The outer arrows fan outwards: with a spread of 5 and a heading of 90 degrees, this one
        // flies at 95 and the one on the other side at 85.
        Spawn(tripleArrow, position + side, Quaternion::Euler(euler + spread), tripleArrowSpeed, damageEach,
              tripleArrowRange);
        Spawn(tripleArrow, position - side, Quaternion::Euler(euler - spread), tripleArrowSpeed, damageEach,
              tripleArrowRange);
    }
    if (tripleArrowParticle) tripleArrowParticle->Play();
}

void Bow::ShootPowerArrow() {
    if (!Ready(nextPowerArrowShotTime, powerArrowFireRate)) return;
    if (spawnPoint && powerArrow) {
        // Same path as the normal arrow, with the power shot's own gate, values and upgrade term.
        Spawn(powerArrow, spawnPoint->position(), spawnPoint->rotation(), powerArrowSpeed, PowerArrowDamage(),
              powerArrowRange);
    }
    if (PowerArrowParticle) PowerArrowParticle->Play();
}

}  // namespace VelkorProject
