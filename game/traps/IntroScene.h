#pragma once
// The map's intro cut-scene, played 2 seconds into every run (GameManager's intro routine): the
// animator on this object (on unscaled time) plays "IntroAnim" from its start; the clip's key frames
// call PauseScene while the map's title card holds the screen and UnPauseScene as it leaves.

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class IntroScene : public velkor::Component, public SingleInstance<IntroScene> {
   public:
    static void Reflect(velkor::TypeBuilder<IntroScene>& t);

    static constexpr const char* kIntroState = "IntroAnim";
    static constexpr const char* kHiddenState = "Hidden";

    // The scene's intro, set at creation.
    using SingleInstance<IntroScene>::instance;

    velkor::Ref<velkor::Animator> animator;   // the cut-scene's animation; disabled until shown
    velkor::AudioClip* introSound = nullptr;  // played as the cut-scene starts (may be null)

    // Enables the animator and plays "IntroAnim" from its start on the first layer.
    void ShowIntroScene();
    // Folds a card still under way away at once ("Hidden") and gives the game its time back, as
    // its closing key frame would have: the run ended under it, and the revive or score screen
    // must not sit behind the card in a stopped game.
    void HideIntroScene();
    // Key-frame events: the game's time scale becomes 0, then 1 again (unless the player opened the
    // pause screen meanwhile, see CutScenePause).
    void PauseScene();
    void UnPauseScene();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
