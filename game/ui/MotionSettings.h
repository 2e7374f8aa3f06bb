#pragma once
// The reduced-motion choice, the saved key "ReducedMotion" (SavedKeys::ReducedMotion). With it:
// - full-screen flashes (ScreenFlash: the hurt edge, the Brahmastra blow) rise gently to a weak
//   tint and fade slowly instead of flashing (kFlashScale of their peak, over kFlashRise seconds);
// - bodies that take a hit (HitFlash) tint at kFlashScale of their strength;
// - the slow-motion effects keep their slowing but not their camera moves (the tower's kill camera
//   stays where the player aimed from).
// The game has no camera shake; a shake added later reads Reduced() too.

namespace VelkorProject {

class MotionSettings {
   public:
    static constexpr float kFlashScale = 0.3f;
    static constexpr float kFlashRise = 0.25f;
    static constexpr float kFadeStretch = 2.0f;

    [[nodiscard]] static bool Reduced();
    static void SetReduced(bool reduced);
};

}  // namespace VelkorProject
