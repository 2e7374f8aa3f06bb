#pragma once
// A shot of the tower mode (the tower Arrow, apart from the main mode's VelkorProject::Arrow; scenes
// name it "TowerArrow"). It flies as a physics body with its nose along its velocity and sticks into
// the first collider it meets, other arrows and freeze areas aside: the collider's name sorts the hit
// into leg, chest, head or a miss, and the enemy at the root of that collider takes the hit. A freeze
// arrow leaves a freeze area where it sticks, an explode arrow an explosion (and goes with it).
//
// Contacts arrive as trigger entries. A fast arrow can cross a thin collider between two physics
// steps, so each step also sweeps the path flown since the previous one and delivers the first
// collider on it as a trigger entry.
//
// Flying (from creation) -> stuck (for good): it rides with what it struck and goes with it, unless
// the enemy's death moves it to the ragdoll or lets it drop.

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class AudioClip;
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace velkor

class Enemy;

enum class arrowTypes { Normal = 0, Freeze = 1, Explode = 2 };
VELKOR_ENUM_NAMES(arrowTypes, "Normal", "Freeze", "Explode");

class Arrow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Arrow>& t);

    arrowTypes arrowType = arrowTypes::Normal;
    velkor::Ref<velkor::GameObject> freezeArea;
    velkor::Ref<velkor::GameObject> explosion;
    velkor::AudioClip* hit = nullptr;
    velkor::AudioClip* iceHit = nullptr;
    std::vector<std::string> legColliderNames;
    std::vector<std::string> chestBoneNames;
    std::vector<std::string> headBoneNames;
    velkor::Ref<velkor::Rigidbody> rigidbodyComponent;
    bool flying = true;
    float startDistance = 0.0f;  // height above the enemy's leg while stuck in a leg
    velkor::Ref<velkor::AudioSource> audioSource;

    // Plays the ice sound at pitch 1.5 on a frozen enemy, else `hit` at the given pitch and volume.
    void playAudio(float pitch, float volume, Enemy* enemy);

    // What the last accepted contact was sorted into (for tests and scripts): "leg", "chest",
    // "head", "miss", or "" while flying.
    [[nodiscard]] const std::string& hitClass() const { return hitClass_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(velkor::Collider* other) override;

   private:
    [[nodiscard]] static bool PassesThrough(const velkor::Collider* other);
    void Sweep();

    velkor::Vector3 lastPosition_;
    bool swept_ = false;           // lastPosition_ holds a pose of an earlier step
    velkor::Ref<Enemy> legEnemy_;  // the enemy whose leg it rides, while stuck in a leg
    std::string hitClass_;
};
