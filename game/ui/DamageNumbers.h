#pragma once
// Floating damage numbers over the enemies: whenever an enemy's health goes down, a copy of
// numberTemplate (a Text, kept inactive in the scene) shows the health lost at the enemy's bar
// anchor (or headHeight above its feet), then rises `rise` canvas units and fades out over
// `lifetime` seconds of game time. It watches the enemies' health rather than their hits, so a hit
// an enemy refuses (dead, or not open to damage) shows nothing, and the enemies' own code stays as
// it is. At most maxNumbers show at once; the oldest makes room.

#include <unordered_map>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class GameObject;
class Text;
}  // namespace velkor

namespace VelkorProject {

class Enemy;

class DamageNumbers : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<DamageNumbers>& t);

    velkor::Ref<velkor::GameObject> numberTemplate;  // an object with a RectTransform and a Text
    float rise = 90.0f;                              // canvas units over a number's life
    float lifetime = 0.8f;                           // seconds
    float headHeight = 2.2f;                         // above the enemy's position when it has no bar anchor
    int maxNumbers = 12;

    // The numbers on screen now (scripts and tests read it).
    [[nodiscard]] int shownCount() const { return static_cast<int>(shown_.size()); }

    void OnDisable() override;
    void LateUpdate() override;

   private:
    struct Shown {
        velkor::Ref<velkor::GameObject> object;
        velkor::Vector3 world;  // where the hit was seen
        float age = 0.0f;
    };
    struct Seen {
        velkor::Ref<Enemy> enemy;
        int health = 0;
    };

    void Spawn(const Enemy& enemy, int lost);
    void Place(Shown& n) const;

    std::vector<Shown> shown_;
    std::unordered_map<const Enemy*, Seen> seen_;
};

}  // namespace VelkorProject
