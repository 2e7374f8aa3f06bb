#pragma once
// A live turret that turns to follow the hero and looses one Arrow from each of its spawn points
// every 2 seconds (the first 2 seconds after it goes live). The arrows fly along the points' own
// directions, so a point set off the turret's axis covers the lanes beside the hero. Its tell: the
// bow swinging round, then a flash at the bow and a twang with each volley.

#include <vector>

#include "game/common/HeroBase.h"
#include "platform/core/Reflection.h"

namespace velkor {
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class Arrow;

class CrossBow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<CrossBow>& t);

    velkor::Ref<HeroBase> player;   // the hero, set when first active
    velkor::Ref<Arrow> enemyArrow;  // the template loosed
    std::vector<velkor::Ref<velkor::Transform>> arrowSpawnPoint;
    float arrowSpeed = 35.0f;
    int arrowDamage = 1;
    float arrowRange = 15.0f;
    float t = 0.0f;  // seconds towards the next volley

    // Shown for a moment at each volley (may be empty), and the volley's sound (may be null).
    velkor::Ref<velkor::GameObject> muzzleFlash;
    velkor::AudioClip* shotSound = nullptr;

    // A copy of enemyArrow at every spawn point's position and rotation, set up with arrowSpeed,
    // arrowDamage and arrowRange less the copy's own local z scale. Skipped without a template.
    void Fire();

    void Start() override;
    void Update() override;
    void OnDisable() override;

   private:
    velkor::Routine Flash();
};

// The volley the crossbow and the stone shooter share: one arrow at every point, as CrossBow::Fire
// describes. Points that are gone are skipped.
void LooseArrows(const Arrow* enemyArrow, const std::vector<velkor::Ref<velkor::Transform>>& points,
                 float speed, int damage, float range);

}  // namespace VelkorProject
