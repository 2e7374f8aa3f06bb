#pragma once
// The hero's launcher: shows the selected bow model (children named by bow id, "0" to "8"; from
// creation on, the one equipped in the shop), knows each bow's base power, and creates the arrows
// of the three attack modes with their speed, damage and range. Each mode is rate-limited on its
// own: a shot at game time now is taken only when now is strictly later than that mode's next-shot
// time.

#include <array>

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

class Arrow;

class Bow : public velkor::Component, public SingleInstance<Bow> {
   public:
    static void Reflect(velkor::TypeBuilder<Bow>& t);

    // The hero's bow, set at creation.
    using SingleInstance<Bow>::instance;

    // Damage bonus of each bow id (0..8).
    static constexpr std::array<int, 9> kBasePower{0, 5, 10, 22, 35, 55, 70, 75, 100};

    velkor::Ref<velkor::GameObject> activeBow;  // the bow model shown
    // Where arrows are created; its rotation is their heading (it turns with the hero's model).
    velkor::Ref<velkor::Transform> spawnPoint;
    velkor::Ref<velkor::ParticleSystem> normalArrowParticle;
    velkor::Ref<velkor::ParticleSystem> tripleArrowParticle;
    velkor::Ref<velkor::ParticleSystem> PowerArrowParticle;

    velkor::Ref<Arrow> normalArrow;
    int normalArrowManaCost = 0;
    float normalArrowFireRate = 10.0f;  // shots per second
    float normalArrowSpeed = 35.0f;
    int normalArrowDamage = 1;
    float normalArrowRange = 15.0f;  // also the aim line's length

    velkor::Ref<Arrow> tripleArrow;
    int tripleArrowManaCost = 20;
    float tripleArrowFireRate = 10.0f;
    float tripleArrowSeperation = 0.5f;   // sideways offset of the outer arrows
    float tripleArrowSpreadAngle = 5.0f;  // degrees of yaw of the outer arrows
    float tripleArrowSpeed = 35.0f;
    int tripleArrowDamage = 3;
    float tripleArrowRange = 15.0f;

    velkor::Ref<Arrow> powerArrow;
    int powerArrowManaCost = 50;
    float powerArrowFireRate = 10.0f;
    float powerArrowSpeed = 35.0f;
    int powerArrowDamage = 10;
    float powerArrowRange = 15.0f;

    // Game times; they only move forward.
    float nextNormalArrowShotTime = 0.0f;
    float nextTripleArrowShotTime = 0.0f;
    float nextPowerArrowShotTime = 0.0f;

    int bowBasePower = 0;

    // Hides every bow model and shows the child named bowID. Without such a child nothing else
    // changes; otherwise it becomes activeBow and, for ids 0..8, bowBasePower is set from kBasePower.
    void ActivateBow(int bowID);

    // Too early after the previous shot of the same mode: ignored. The mana is paid by the caller.
    void ShootNormalArrow();
    void ShootTripleArrow();
    void ShootPowerArrow();

    // Damage of one arrow of each mode with the current upgrades (each float term truncated on its own).
    [[nodiscard]] int NormalArrowDamage() const;
    [[nodiscard]] int TripleArrowDamage() const;
    [[nodiscard]] int PowerArrowDamage() const;

    void Awake() override;
    void OnDestroy() override;

   private:
    // The next-shot gate of one mode: true (and the gate moved on) when a shot may be taken now.
    static bool Ready(float& nextShotTime, float fireRate);
    // A copy of `original` at the pose, with its speed, damage and range (less its own length scale).
    static Arrow* Spawn(const Arrow* original, velkor::Vector3 position, velkor::Quaternion rotation,
                        float speed, int damage, float range);
};

}  // namespace VelkorProject
