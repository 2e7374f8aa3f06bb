#pragma once
// The legacy animation component: plays one named clip of a clip library at a time (doors, pickups,
// UI highlights). Stepped by the AnimationSystem with the animators; key-frame events and tracks
// work as on an Animator.
//
// Registered by RegisterAnimTypes() as "Animation": fields clips, clip, playAutomatically, speed;
// read-only isPlaying; methods Play([name]), Stop([name]), IsPlaying(name).

#include <memory>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibraryAsset.h"
#include "platform/anim/LegacyClipPlayer.h"
#include "platform/anim/TrackBindings.h"
#include "platform/core/Reflection.h"

namespace velkor {

class Animation : public Component, public AnimationSystem::Client {
   public:
    ClipLibraryAsset clips;
    // The default clip; empty means the library's defaultClip.
    std::string clip;
    // Play the default clip when the component starts. The component's flag decides; the library's
    // own playAutomatically is not consulted.
    bool playAutomatically = true;
    float speed = 1.0f;

    // Plays the default clip / a clip from its start, stopping any other. False (logged once) for a
    // clip the library lacks.
    bool Play();
    bool Play(const std::string& name);
    // Stops and rewinds; the transforms keep the pose they have.
    void Stop();
    void Stop(const std::string& name);
    [[nodiscard]] bool IsPlaying(const std::string& name) const;
    [[nodiscard]] bool isPlaying() const;
    // The clip playing or last played, "" if none.
    [[nodiscard]] std::string currentClip() const;
    [[nodiscard]] bool HasClip(const std::string& name) const;
    // The default clip in effect (the field, else the library's).
    [[nodiscard]] std::string DefaultClip() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(float scaled, float unscaled) override;

    static void Reflect(TypeBuilder<Animation>& t);

   private:
    // The player for the current library: rebuilt when the `clips` field changed.
    anim::LegacyClipPlayer& Player() const;

    // Shared so a step keeps its player alive when a key-frame event destroys this component or
    // swaps its library.
    mutable std::shared_ptr<anim::LegacyClipPlayer> player_;
    mutable const anim::ClipLibrary* playerLibrary_ = nullptr;
    TrackBindings bindings_{"Animation"};
};

}  // namespace velkor
