/*
 * Plays one clip at a time from a named list, moving a clock that fires the events it crosses and
 * that Pose samples. playing_ is the clip being advanced, or -1; last_ is the clip last started
 * and outlives both Stop and a natural end, so there is still a pose to show. startPending_ marks
 * a fresh Play whose events at the start time are still due.
 */
#include "platform/anim/LegacyClipPlayer.h"

#include <algorithm>

namespace velkor::anim {

int LegacyClipPlayer::Find(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A clip with a known name replaces the old one in its slot, so playing_ and last_ stay valid
// indices and the current time carries over.
void LegacyClipPlayer::AddClip(AnimationClip clip) {
    clip.SortEvents();
    int i = Find(clip.name);
    if (i >= 0) {
        clips_[static_cast<size_t>(i)] = std::move(clip);
    } else {
        clips_.push_back(std::move(clip));
    }
}

void LegacyClipPlayer::Start() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

bool LegacyClipPlayer::Play(std::string_view name) {
    int i = Find(name);
    if (i < 0) return false;
    playing_ = last_ = i;
    time_ = 0.0;
    startPending_ = true;
    return true;
}

// last_ is kept, so Pose then samples the stopped clip at time 0.
void LegacyClipPlayer::Stop() {
    playing_ = -1;
    time_ = 0.0;
    startPending_ = false;
}

void LegacyClipPlayer::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool LegacyClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

std::string_view LegacyClipPlayer::CurrentClip() const {
    return last_ >= 0 ? std::string_view(clips_[static_cast<size_t>(last_)].name) : std::string_view();
}

// Clearing startPending_ means events exactly at the new time do not fire on the next Update.
void LegacyClipPlayer::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    startPending_ = false;
}

// Exceeds 1 for a looping clip, whose time is never wrapped here: 5 s into a 2 s clip gives 2.5.
float LegacyClipPlayer::GetNormalizedTime() const {
    if (last_ < 0) return 0.0f;
    return static_cast<float>(time_ / clips_[static_cast<size_t>(last_)].length);
}

void LegacyClipPlayer::Update(float dt, AnimationListener& listener) {
    if (playing_ < 0) return;
    const int clipIndex = playing_;
    const AnimationClip& clip = clips_[static_cast<size_t>(clipIndex)];
    double from = time_;
    double to = from + static_cast<double>(std::max(0.0f, dt)) * std::max(0.0f, speed);
    // With length 1, time 0.9 and a step of 0.5, a one-shot clip stops at 1.0 while a looping one
    // goes on to 1.4.
    if (!clip.loop) to = std::min(to, static_cast<double>(clip.length));
    bool inclusive = startPending_;
    startPending_ = false;
    // Stored before the events fire, so a Play, Stop or SetTime made by a listener is not
    // overwritten afterwards.
    time_ = to;
    clip.ForEachEvent(from, to, inclusive,
                      [&](const ClipEvent& e) { listener.OnEvent(e.method, e.argument); });
    // An event may have played another clip or stopped this one.
    if (playing_ != clipIndex || startPending_) return;
    // Tests time_ rather than `to`, so a listener that seeks back with SetTime keeps the clip
    // playing. At a natural end time_ stays at the clip's length and Pose holds the last frame.
    if (!clip.loop && time_ >= clip.length) playing_ = -1;
}

const std::vector<TrackPose>& LegacyClipPlayer::Pose() {
    if (last_ < 0) {
        pose_.clear();
    } else {
        clips_[static_cast<size_t>(last_)].Sample(time_, pose_);
    }
    return pose_;
}

}  // namespace velkor::anim
