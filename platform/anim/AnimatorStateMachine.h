#pragma once
// The playing side of one animator: parameter values, each layer's current state, the transition
// under way, and the calls into the owner (state hooks, key-frame events). Many machines share one
// AnimatorController.
//
// Per Update, each layer in order:
//   1. hooks owed by Play / CrossFade / Reset calls made since the last Update are delivered
//      (exits, then enters, in call order), and events at the start time of a state so entered fire;
//   2. time advances by dt * speed * the state's speed; events crossed fire (source, then
//      destination while a transition runs); a running transition progresses and, when done, the
//      source's exit hooks fire and the destination becomes current;
//   3. when no transition is running (and none finished this Update), transitions are checked:
//      any-state first, then the current state's, each list in order; the first that holds starts:
//      its triggers are consumed, the destination's enter hooks and start-time events fire at once,
//      and a zero duration finishes it on the spot;
//   4. update hooks of the current state, then of the destination while a transition runs.
// With speed 0 (or dt 0) time stands still: no events, no transitions; owed hooks and update hooks
// still run.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationListener.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace velkor::anim {

class AnimatorStateMachine {
   public:
    using LogHandler = std::function<void(std::string_view)>;

    // Every layer starts in its default state at time 0; its enter hooks fire on the first Update.
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    [[nodiscard]] const AnimatorController& Controller() const { return *controller_; }

    // Scales every layer's time and transitions. Negative values count as 0.
    float speed = 1.0f;

    // Parameters by name. An unknown name, or a call that does not fit the parameter's type, is
    // logged once and ignored; getters then answer 0 / false.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);  // stays set until a transition that tests it fires
    void ResetTrigger(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool GetBool(std::string_view name) const;  // also reads a trigger
    [[nodiscard]] bool HasParameter(std::string_view name) const {
        return controller_->FindParameter(name) >= 0;
    }

    // Jumps to a state at once (short name or full path; layer -1 = the first layer that has it),
    // cancelling a transition. Playing the current state again starts a new visit. Exit and enter
    // hooks fire on the next Update. False (and logged once) for an unknown state or layer.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Starts a transition of `seconds` to a state now, from the current state. A transition already
    // running is dropped (its destination's exit hooks fire). Enter hooks fire on the next Update.
    bool CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.0f);
    // Parameters back to their defaults and every layer back to its default state at time 0.
    void Reset();

    void Update(float dt, AnimationListener& listener);

    [[nodiscard]] int LayerCount() const { return static_cast<int>(layers_.size()); }
    [[nodiscard]] int GetLayerIndex(std::string_view name) const { return controller_->FindLayer(name); }
    [[nodiscard]] float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // layer 0 always counts as 1

    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The destination of the running transition; `valid` is false when there is none.
    [[nodiscard]] AnimatorStateInfo GetNextStateInfo(int layer) const;
    [[nodiscard]] bool IsInTransition(int layer) const;
    // 0 .. 1 through the running transition, 0 when none.
    [[nodiscard]] float GetTransitionProgress(int layer) const;
    // Short name or full path; layer -1 = any layer.
    [[nodiscard]] bool HasState(std::string_view state, int layer = -1) const;

    // The rest transform of an animated child (index into Controller().TrackPaths()). Channels a clip
    // does not key blend from and to this pose, and so do the states of a layer that animates the
    // child in some other state; without it they take the other side's value, and a state that does
    // not animate the child leaves it alone.
    void SetRestPose(size_t pathIndex, Vector3 position, Quaternion rotation, Vector3 scale);
    // The blended transform of every path in Controller().TrackPaths(), same order; an entry with
    // channels 0 is driven by nothing right now and should be left alone.
    [[nodiscard]] const std::vector<TrackPose>& Pose();

    // Where warnings go (default: stderr). Each distinct message is passed once.
    void SetLogHandler(LogHandler handler) { log_ = std::move(handler); }

   private:
    struct Playing {
        int state = -1;
        double time = 0.0;          // seconds of play; runs past the clip length
        bool startPending = false;  // events at `time` have not fired yet
    };
    struct LayerRun {
        Playing current;
        Playing next;  // state -1 when no transition runs
        double elapsed = 0.0;
        double duration = 0.0;
        float weight = 1.0f;
        unsigned serial = 0;  // bumped by Play / CrossFade / Reset to stop a step made stale by a callback
    };
    struct OwedHook {
        bool enter = false;
        AnimatorStateInfo info;
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> layers_;
    std::vector<ParamValue> params_;
    std::vector<OwedHook> owed_;
    std::vector<std::vector<std::vector<int>>> trackSlots_;  // [layer][state][track] -> path index
    std::vector<std::vector<bool>> layerAnimates_;           // [layer][path index]: some state keys it
    std::vector<TrackPose> rest_;
    std::vector<bool> hasRest_;
    std::vector<TrackPose> pose_;
    std::vector<TrackPose> scratch_;
    LogHandler log_;
    mutable std::set<std::string> logged_;
    bool updating_ = false;

    void Warn(const std::string& message) const;
    [[nodiscard]] int Param(std::string_view name, ParameterType type, bool setter) const;
    [[nodiscard]] int ResolveLayer(std::string_view state, int layer, int& stateIndex) const;
    [[nodiscard]] const AnimatorState& StateOf(int layer, int state) const;
    [[nodiscard]] float StateSpeed(const AnimatorState& state) const;
    [[nodiscard]] AnimatorStateInfo Info(int layer, const Playing& p) const;
    [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
    [[nodiscard]] bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& source, double from,
                                       double to, bool inclusive) const;

    void OweExit(int layer, const Playing& p);
    void OweEnter(int layer, const Playing& p);
    void DeliverOwed(AnimationListener& listener);
    void Hooks(int layer, const Playing& p, AnimationListener& listener, int which);
    void Advance(int layer, Playing& p, double step, AnimationListener& listener);
    void UpdateLayer(int layer, double step, AnimationListener& listener);
    void StartTransition(int layer, const AnimatorTransition& t, AnimationListener& listener);
    void AddLayerPose(int layer, float weight);
    void SampleInto(int layer, const Playing& p, std::vector<TrackPose>& out);
};

}  // namespace velkor::anim
