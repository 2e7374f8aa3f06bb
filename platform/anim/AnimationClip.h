#pragma once
// One clip: a length, a loop flag, key-frame events and optional transform tracks that move named
// children of the animated object. Times are in clip seconds; a clip never owns playback state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace velkor::anim {

// The optional argument a key-frame event hands to the method it calls.
struct EventArgument {
    enum class Kind : std::uint8_t { None, Int, Float, String };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    [[nodiscard]] static EventArgument Int(int v) { return {Kind::Int, v, 0.0f, {}}; }
    [[nodiscard]] static EventArgument Float(float v) { return {Kind::Float, 0, v, {}}; }
    [[nodiscard]] static EventArgument String(std::string v) { return {Kind::String, 0, 0.0f, std::move(v)}; }
    bool operator==(const EventArgument&) const = default;
};

struct ClipEvent {
    float time = 0.0f;  // clip seconds, within [0, length]
    std::string method;
    EventArgument argument;
};

struct VectorKey {
    float time = 0.0f;
    Vector3 value;
};

// Keys of one child, each channel optional. Rotation keys are Euler degrees and are interpolated
// per component, so a key from 0 to 360 spins a full turn.
struct TransformTrack {
    std::string path;  // child path below the animated object, "Body/ArmL"; "" is the object itself
    std::vector<VectorKey> position;
    std::vector<VectorKey> rotation;
    std::vector<VectorKey> scale;
};

enum PoseChannel : std::uint8_t { kPosePosition = 1, kPoseRotation = 2, kPoseScale = 4 };

// The sampled transform of one child; only the channels flagged in `channels` are driven.
struct TrackPose {
    std::string path;
    std::uint8_t channels = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

class AnimationClip {
   public:
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<ClipEvent> events;  // sorted by time (the loader sorts; stable for equal times)
    std::vector<TransformTrack> tracks;

    // Clip time (seconds into one cycle) for a play time that may run past the length.
    [[nodiscard]] double WrapTime(double playTime) const;

    // Writes the tracks at a play time; `out` receives one entry per track, in track order.
    void Sample(double playTime, std::vector<TrackPose>& out) const;

    // Calls `fire` for every event crossed when the play time moves from `from` to `to` (from < to),
    // in time order: an event at time e fires when from < e <= to, or from <= e when `inclusiveStart`.
    // Looping clips repeat their events every cycle; non-looping clips fire each event at most once.
    // At most `maxCycles` cycles are walked in one call, so a runaway step cannot hang a frame.
    void ForEachEvent(double from, double to, bool inclusiveStart,
                      const std::function<void(const ClipEvent&)>& fire, int maxCycles = 1000) const;

    // Sorts events by time, keeping the authored order of events at the same time.
    void SortEvents();
};

}  // namespace velkor::anim
