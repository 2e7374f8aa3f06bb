#pragma once
// The reduced-motion choice, the saved key "ReducedMotion" (SavedKeys::ReducedMotion). With it:
// - full-screen flashes (ScreenFlash: the hurt edge, the Brahmastra blow) are not shown at all;
// - bodies that take a hit (HitFlash) are tinted at kFlashScale of their strength, a steady mark
//   on the body hit rather than a blink;
// - the slow-motion effects keep their slowing but not their camera moves (the tower's kill camera
//   stays where the player aimed from).
// The game has no camera shake; a shake added later reads Reduced() too.

namespace VelkorProject {

class MotionSettings {
   public:
    static constexpr float kFlashScale = 0.3f;

    [[nodiscard]] static bool Reduced();
    static void SetReduced(bool reduced);
};

}  // namespace VelkorProject
