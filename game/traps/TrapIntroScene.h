#pragma once
// The trap banner: at the trap threshold's kill the run controller calls ShowIntroScene with the
// banner's text; the banner's animator (on this object, running on unscaled time so it can finish
// while the game stands still) plays it in, calls PauseScene, holds, calls UnPauseScene and plays it
// out. UnPauseScene resumes the game and switches the traps to their live set.
//
// The same kill usually brings a boss (bossEntry): his arrival routine waits on game time, so it
// stands still under the banner and goes on once the banner resumes the game; the newly live traps
// hold fire until bossEntry clears.

#include <string>

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"

namespace velkor {
class Animator;
class AudioClip;
class Text;
}  // namespace velkor

namespace VelkorProject {

class TrapIntroScene : public velkor::Component, public SingleInstance<TrapIntroScene> {
   public:
    static void Reflect(velkor::TypeBuilder<TrapIntroScene>& t);

    // What the run controller shows at the trap threshold.
    static constexpr const char* kBannerText = "This Just Got Difficult";
    // The banner's state in its animator.
    static constexpr const char* kBannerState = "Banner";

    // The scene's banner, set at creation.
    using SingleInstance<TrapIntroScene>::instance;

    velkor::Ref<velkor::Animator> animator;   // the banner's animation; disabled until shown
    velkor::Ref<velkor::Text> text;           // the banner's text
    velkor::AudioClip* stingSound = nullptr;  // played as the banner comes in (may be null)

    // Writes `txt` into the banner, enables its animator and plays the banner from its start.
    void ShowIntroScene(const std::string& txt);
    // Key-frame events of the banner: the game's time scale becomes 0, then 1 again (unless the
    // player opened the pause screen meanwhile, see CutScenePause); resuming also switches the traps
    // on (when the scene has a TrapsManager).
    void PauseScene();
    void UnPauseScene();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace VelkorProject
