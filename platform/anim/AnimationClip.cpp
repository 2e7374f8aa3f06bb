#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace velkor::anim {

namespace {

Vector3 SampleKeys(const std::vector<VectorKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const VectorKey& k) { return time < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0.0f ? (t - prev->time) / span : 1.0f;
    return Vector3::LerpUnclamped(prev->value, next->value, f);
}

}  // namespace

double AnimationClip::WrapTime(double playTime) const {
    if (length <= 0.0f) return 0.0;
    if (!loop) return std::clamp(playTime, 0.0, static_cast<double>(length));
    double t = std::fmod(playTime, static_cast<double>(length));
    return t < 0.0 ? t + length : t;
}

void AnimationClip::Sample(double playTime, std::vector<TrackPose>& out) const {
    out.resize(tracks.size());
    // Play time exactly at the end of a non-looping clip (or a whole number of loops) shows the
    // last key, not the first: a finished attack holds its final pose.
    double wrapped = WrapTime(playTime);
    if (loop && wrapped == 0.0 && playTime > 0.0) wrapped = length;
    float t = static_cast<float>(wrapped);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TransformTrack& track = tracks[i];
        TrackPose& pose = out[i];
        pose.path = track.path;
        pose.channels = 0;
        if (!track.position.empty()) {
            pose.channels |= kPosePosition;
            pose.position = SampleKeys(track.position, t);
        }
        if (!track.rotation.empty()) {
            pose.channels |= kPoseRotation;
            pose.rotation = Quaternion::Euler(SampleKeys(track.rotation, t));
        }
        if (!track.scale.empty()) {
            pose.channels |= kPoseScale;
            pose.scale = SampleKeys(track.scale, t);
        }
    }
}

void AnimationClip::ForEachEvent(double from, double to, bool inclusiveStart,
                                 const std::function<void(const ClipEvent&)>& fire, int maxCycles) const {
    if (events.empty() || to < from || (to == from && !inclusiveStart) || length <= 0.0f) return;
    const double len = length;
    auto inWindow = [&](double at) { return (inclusiveStart ? at >= from : at > from) && at <= to; };
    if (!loop) {
        for (const ClipEvent& e : events)
            if (inWindow(e.time)) fire(e);
        return;
    }
    // Cycle k covers play times [k*len, (k+1)*len]; an event at e fires at k*len + e. Start one cycle
    // early so an event at the very end of the previous cycle is not skipped.
    long long first = static_cast<long long>(std::floor(from / len)) - 1;
    long long last = static_cast<long long>(std::floor(to / len));
    if (first < -1) first = -1;
    if (last - first > maxCycles) last = first + maxCycles;
    for (long long k = first; k <= last; ++k) {
        if (k < 0) continue;
        for (const ClipEvent& e : events) {
            double at = static_cast<double>(k) * len + e.time;
            if (inWindow(at)) fire(e);
        }
    }
}

void AnimationClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace velkor::anim
