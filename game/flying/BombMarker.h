#pragma once
// The shadow a falling bomb casts where it will land: placed on the ground at the bomb's target the
// moment the bomb is released, it grows from startSize to full size (its own scale in the template)
// over the bomb's expected fall, so the nearer the blast, the larger the warning. When its bomb
// bursts (its object is gone while the marker still waits for it) the marker plays blastSound through
// the scene's SoundManager and goes with it; one whose bomb never comes down goes quietly a moment
// after the bomb was due.

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class AudioClip;
}  // namespace velkor

namespace VelkorProject {

class BombMarker : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BombMarker>& t);

    // Seconds past the expected landing that a marker waits for a late bomb.
    static constexpr float kGrace = 0.5f;

    float startSize = 0.35f;  // share of the full size shown at the release
    velkor::AudioClip* blastSound = nullptr;

    // Set by Watch.
    velkor::Ref<velkor::GameObject> bomb;
    float fallTime = 0.0f;  // seconds from the release to the expected landing
    float elapsed = 0.0f;

    // Starts following `falling`, which is expected to land on the marker `seconds` from now.
    void Watch(velkor::GameObject* falling, float seconds);

    // How far the marker reaches on the ground when it is full grown (half its x scale).
    [[nodiscard]] float Reach() const;
    // Share of the fall that is over, 0..1.
    [[nodiscard]] float Progress() const;

    void Awake() override;
    void Update() override;

   private:
    void Resize();

    velkor::Vector3 fullScale_{1.0f, 1.0f, 1.0f};
    bool sized_ = false;  // fullScale_ taken (at creation)
    bool watching_ = false;
};

}  // namespace VelkorProject
