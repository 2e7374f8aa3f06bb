#pragma once
// The training target of the tower tutorial scene. The hint hand (a sprite that shows the drag) goes
// away the moment the player touches the screen. The first arrow that sticks in the target (the tower
// Arrow calls hit) plays the hit sound, wakes the target's animation, and a second later the scene's
// Manager leaves: on into the first level when the selected archer is owned, else back to the tower
// menu (the tutorial may be played with an archer not yet bought, a level may not).

#include <string>

#include "game/tower/TowerPointer.h"
#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class AudioSource;
}  // namespace velkor

class Tutorial : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Tutorial>& t);

    velkor::Ref<velkor::Animator> animator;  // disabled until the hit
    velkor::Ref<velkor::GameObject> hand;
    velkor::Ref<velkor::AudioSource> audioSource;  // the hit sound
    std::string levelScene = "IndraTower1";        // where an owned archer goes on
    std::string menuScene = "IndraTower";          // where the others go back

    void hit();
    [[nodiscard]] bool wasHit() const { return hit_; }
    // The build index endTutorial leaves for, as things stand now.
    [[nodiscard]] int nextSceneIndex() const;

    void Start() override;
    void Update() override;

   private:
    velkor::Routine endTutorial();

    TowerPointer pointer_;
    bool hit_ = false;
};
