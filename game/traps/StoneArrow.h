#pragma once
// The stone shooter: a fixed device that, every repeatTime seconds of a run, lights a warning beam
// along each of its lanes for a second and then looses one Arrow down every lane. It counts only
// while a run is being played (GameStart: never on the revive or score screen), the hero is alive,
// bossEntry is clear and no volley is under way, so volleys come repeatTime + 1 seconds apart.
//
// Each spawn point's first child is its beam, shown only during the warning.

#include <vector>

#include "game/common/HeroBase.h"
#include "platform/core/Reflection.h"

namespace velkor {
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class Arrow;

class StoneArrow : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<StoneArrow>& t);

    static constexpr float kWarningTime = 1.0f;  // seconds the beams show before the volley

    velkor::Ref<HeroBase> player;  // the hero, set when first active
    float repeatTime = 10.0f;
    velkor::Ref<Arrow> enemyArrow;
    std::vector<velkor::Ref<velkor::Transform>> arrowSpawnPoint;
    float arrowSpeed = 35.0f;
    int arrowDamage = 1;
    float arrowRange = 15.0f;
    bool isShooting = false;  // the warning is showing; the volley follows
    float t = 0.0f;           // seconds towards the next warning

    // Played when the beams light and when the volley leaves (each may be null).
    velkor::AudioClip* warningSound = nullptr;
    velkor::AudioClip* shotSound = nullptr;

    // Shows or hides the beam of every spawn point.
    void ShowBeams(bool show);

    void Start() override;
    void Update() override;
    void OnDisable() override;

   private:
    velkor::Routine Shoot();
};

}  // namespace VelkorProject
