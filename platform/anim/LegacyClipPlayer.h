#pragma once
// The single-clip player behind the legacy Animation component: named clips, one playing at a time.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationListener.h"

namespace velkor::anim {

class LegacyClipPlayer {
   public:
    LegacyClipPlayer() = default;

    // A clip with the name of an existing one replaces it.
    void AddClip(AnimationClip clip);
    [[nodiscard]] bool HasClip(std::string_view name) const { return Find(name) >= 0; }
    [[nodiscard]] int ClipCount() const { return static_cast<int>(clips_.size()); }

    std::string defaultClip;         // "" = none
    bool playAutomatically = false;  // Start() plays defaultClip
    float speed = 1.0f;              // negative counts as 0

    // The owner calls this when the component first runs; plays the default clip if asked to.
    void Start();
    // Plays a clip from its start, stopping any other (also restarts the clip already playing).
    // False for an unknown name. Play() plays the default clip.
    bool Play(std::string_view name);
    bool Play() { return Play(defaultClip); }
    // Stops and rewinds to the start (the pose shows the first frame of the last clip).
    void Stop();
    void Stop(std::string_view name);

    [[nodiscard]] bool IsPlaying() const { return playing_ >= 0; }
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    // Name of the clip playing (or last played), "" if none.
    [[nodiscard]] std::string_view CurrentClip() const;
    // Seconds into the clip playing; setting it jumps without firing events in between.
    [[nodiscard]] float GetTime() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    [[nodiscard]] float GetNormalizedTime() const;

    // Advances the clip playing, fires the key-frame events it crosses (each loop again), and stops a
    // one-shot clip at its end, after firing the events at its end.
    void Update(float dt, AnimationListener& listener);

    // The sampled tracks of the clip playing or last played (empty when none was).
    [[nodiscard]] const std::vector<TrackPose>& Pose();

   private:
    std::vector<AnimationClip> clips_;
    int playing_ = -1;
    int last_ = -1;  // the clip whose pose is shown
    double time_ = 0.0;
    bool startPending_ = false;
    std::vector<TrackPose> pose_;

    [[nodiscard]] int Find(std::string_view name) const;
};

}  // namespace velkor::anim
