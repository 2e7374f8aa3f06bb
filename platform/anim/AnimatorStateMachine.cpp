/*
 * Steps the layers of a controller through time, fires clip events and state hooks, picks
 * transitions and blends the layers into one pose. Update delivers owed hooks and advances each
 * layer; Pose then samples the times Update left behind. Play, CrossFade and Reset may also be
 * called from callbacks: they change a layer at once, queue its enter and exit hooks in owed_ and
 * raise the layer's serial. The stepping code compares that serial after calling out and abandons
 * the rest of the layer's step if it moved.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>

namespace velkor::anim {

namespace {

constexpr int kHookEnter = 0;
constexpr int kHookUpdate = 1;
constexpr int kHookExit = 2;

// Callbacks may Play states whose hooks call Play again; past this many owed hooks in one drain
// something loops, and the rest is dropped.
constexpr int kMaxOwedPerDrain = 4096;

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Mixes one channel. When only `from` has it, the value is taken whole whatever w is, since there
// is nothing to mix with; when both do, w = 0.25 between x = 0 and x = 4 gives 1.
void BlendChannel(TrackPose& into, const TrackPose& from, float w, std::uint8_t channel) {
    bool have = (into.channels & channel) != 0;
    bool add = (from.channels & channel) != 0;
    if (!add) return;
    if (!have) {
        if (channel == kPosePosition) into.position = from.position;
        if (channel == kPoseRotation) into.rotation = from.rotation;
        if (channel == kPoseScale) into.scale = from.scale;
        into.channels |= channel;
        return;
    }
    if (channel == kPosePosition) into.position = Vector3::LerpUnclamped(into.position, from.position, w);
    if (channel == kPoseRotation) into.rotation = Quaternion::Slerp(into.rotation, from.rotation, w);
    if (channel == kPoseScale) into.scale = Vector3::LerpUnclamped(into.scale, from.scale, w);
}

// into = lerp(into, from, w) per channel; a channel only one side drives keeps that side's value.
void Blend(TrackPose& into, const TrackPose& from, float w) {
    BlendChannel(into, from, w, kPosePosition);
    BlendChannel(into, from, w, kPoseRotation);
    BlendChannel(into, from, w, kPoseScale);
}

// The channel bits are tested before the last line sets them all, so keyed channels keep their
// sampled value.
void FillFromRest(TrackPose& pose, const TrackPose& rest) {
    if (!(pose.channels & kPosePosition)) pose.position = rest.position;
    if (!(pose.channels & kPoseRotation)) pose.rotation = rest.rotation;
    if (!(pose.channels & kPoseScale)) pose.scale = rest.scale;
    pose.channels = kPosePosition | kPoseRotation | kPoseScale;
}

}  // namespace

// Resolves each track's path to its index in TrackPaths() once, so sampling needs no string search
// per frame. This relies on Finish having listed the path of every track; a path missing there
// would give an index past the end of the tables.
AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    assert(controller_ && "an animator needs a controller");
    const std::vector<std::string>& paths = controller_->TrackPaths();
    trackSlots_.resize(controller_->layers.size());
    layerAnimates_.assign(controller_->layers.size(), std::vector<bool>(paths.size(), false));
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const AnimatorLayer& layer = controller_->layers[l];
        trackSlots_[l].resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            for (const TransformTrack& track : layer.states[s].clip.tracks) {
                auto it = std::find(paths.begin(), paths.end(), track.path);
                const auto slot = static_cast<size_t>(it - paths.begin());
                trackSlots_[l][s].push_back(static_cast<int>(slot));
                layerAnimates_[l][slot] = true;
            }
        }
    }
    rest_.resize(paths.size());
    hasRest_.assign(paths.size(), false);
    for (size_t i = 0; i < paths.size(); ++i) rest_[i].path = paths[i];
    layers_.resize(controller_->layers.size());
    // Reset writes into layers_, so it can run only after the resize above.
    Reset();
    // A fresh machine owes only enters: nothing was playing before.
    owed_.erase(std::remove_if(owed_.begin(), owed_.end(), [](const OwedHook& h) { return !h.enter; }),
                owed_.end());
}

// Repeats are recognised by the whole text, file prefix included, so the same mistake with another
// parameter name is still logged once of its own.
void AnimatorStateMachine::Warn(const std::string& message) const {
    std::string line = controller_->file.empty() ? message : controller_->file + ": " + message;
    if (!logged_.insert(line).second) return;
    if (log_) {
        log_(line);
    } else {
        std::cerr << "warning: " << line << '\n';
    }
}

int AnimatorStateMachine::Param(std::string_view name, ParameterType type, bool setter) const {
    int index = controller_->FindParameter(name);
    if (index < 0) {
        Warn("parameter " + Quote(name) + " does not exist");
        return -1;
    }
    ParameterType actual = controller_->parameters[static_cast<size_t>(index)].type;
    // Reading is looser than writing: GetBool on a trigger answers whether it is set, while
    // SetBool on a trigger is refused with a warning.
    bool fits =
        actual == type || (!setter && type == ParameterType::Bool && actual == ParameterType::Trigger);
    if (!fits) {
        Warn("parameter " + Quote(name) + " is a " + std::string(ToString(actual)) + ", not a " +
             std::string(ToString(type)));
        return -1;
    }
    return index;
}

void AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    int i = Param(name, ParameterType::Float, true);
    if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}

void AnimatorStateMachine::SetInteger(std::string_view name, int value) {
    int i = Param(name, ParameterType::Int, true);
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}

void AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    int i = Param(name, ParameterType::Bool, true);
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}

void AnimatorStateMachine::SetTrigger(std::string_view name) {
    int i = Param(name, ParameterType::Trigger, true);
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}

void AnimatorStateMachine::ResetTrigger(std::string_view name) {
    int i = Param(name, ParameterType::Trigger, true);
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}

float AnimatorStateMachine::GetFloat(std::string_view name) const {
    int i = Param(name, ParameterType::Float, false);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}

int AnimatorStateMachine::GetInteger(std::string_view name) const {
    int i = Param(name, ParameterType::Int, false);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    int i = Param(name, ParameterType::Bool, false);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

const AnimatorState& AnimatorStateMachine::StateOf(int layer, int state) const {
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// The parameter is read at each call, so a change takes effect in the next step. A speed of 2 with
// the parameter at 0.5 gives 1. The result may be negative: Info reports it as it is, while
// Advance counts it as 0.
float AnimatorStateMachine::StateSpeed(const AnimatorState& state) const {
    float s = state.speed;
    if (state.speedParameter >= 0) s *= params_[static_cast<size_t>(state.speedParameter)].f;
    return s;
}

AnimatorStateInfo AnimatorStateMachine::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    info.layer = layer;
    if (p.state < 0) return info;
    const AnimatorState& s = StateOf(layer, p.state);
    info.valid = true;
    info.stateIndex = p.state;
    info.name = s.name;
    info.fullPath = s.fullPath;
    info.nameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.clip.length;
    // The time is not wrapped: 3 seconds into a 2 second clip gives 1.5, looping or not.
    info.normalizedTime = static_cast<float>(p.time / s.clip.length);
    info.speed = StateSpeed(s);
    info.loop = s.clip.loop;
    return info;
}

// A negative layer searches all layers from 0 up and the first match wins; otherwise the loop runs
// once, for the given layer. On failure it warns and returns -1, with stateIndex at -1 too.
int AnimatorStateMachine::ResolveLayer(std::string_view state, int layer, int& stateIndex) const {
    stateIndex = -1;
    if (layer >= LayerCount()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return -1;
    }
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? LayerCount() : layer + 1); ++l) {
        stateIndex = controller_->layers[static_cast<size_t>(l)].FindState(state);
        if (stateIndex >= 0) return l;
    }
    Warn("state " + Quote(state) + (layer < 0 ? std::string() : " on layer " + std::to_string(layer)) +
         " does not exist");
    return -1;
}

// The info is captured now, not at delivery, so the hook sees the state as it was when it was
// left, even though its slot is about to be overwritten. An empty slot owes nothing, which lets
// callers pass `next` without checking.
void AnimatorStateMachine::OweExit(int layer, const Playing& p) {
    if (p.state >= 0) owed_.push_back({false, Info(layer, p)});
}

void AnimatorStateMachine::OweEnter(int layer, const Playing& p) {
    if (p.state >= 0) owed_.push_back({true, Info(layer, p)});
}

// Replaces whatever the layer is doing. Both sides of a running transition owe an exit, queued
// before the new state's enter. Playing the state that already runs restarts it, with its exit and
// enter hooks. An unknown state or layer returns false and leaves the layer untouched.
bool AnimatorStateMachine::Play(std::string_view state, int layer, float normalizedTime) {
    int stateIndex = -1;
    int l = ResolveLayer(state, layer, stateIndex);
    if (l < 0) return false;
    LayerRun& run = layers_[static_cast<size_t>(l)];
    OweExit(l, run.current);
    OweExit(l, run.next);
    // A start of 0.5 on a 2 second clip gives 1.0 second. The last value marks the start as
    // pending, so that events lying exactly on the start time fire in the next step.
    run.current = {stateIndex,
                   std::max(0.0f, normalizedTime) * static_cast<double>(StateOf(l, stateIndex).clip.length),
                   true};
    run.next = {};
    run.elapsed = run.duration = 0.0;
    // Tells an UpdateLayer or StartTransition that is running further up the call stack that its
    // state was replaced.
    ++run.serial;
    OweEnter(l, run.current);
    return true;
}

bool AnimatorStateMachine::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    // Written as a negated comparison so that NaN also ends up in Play, along with zero and
    // negative durations.
    if (!(seconds > 0.0f)) return Play(state, layer, normalizedTime);
    int stateIndex = -1;
    int l = ResolveLayer(state, layer, stateIndex);
    if (l < 0) return false;
    LayerRun& run = layers_[static_cast<size_t>(l)];
    // A transition already running loses its destination, which owes an exit; the current state
    // stays on as the source of the new one and owes nothing yet.
    OweExit(l, run.next);
    run.next = {stateIndex,
                std::max(0.0f, normalizedTime) * static_cast<double>(StateOf(l, stateIndex).clip.length),
                true};
    run.elapsed = 0.0;
    run.duration = seconds;
    ++run.serial;
    OweEnter(l, run.next);
    return true;
}

// Returns parameters, states and layer weights to the controller's defaults. The parameters must
// be filled first, because queuing a hook captures the state's speed, which may read params_.
void AnimatorStateMachine::Reset() {
    params_.assign(controller_->parameters.size(), ParamValue{});
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = controller_->parameters[i];
        params_[i].f = p.defaultFloat;
        params_[i].i = p.defaultInt;
        params_[i].b = p.defaultBool;
    }
    for (int l = 0; l < LayerCount(); ++l) {
        LayerRun& run = layers_[static_cast<size_t>(l)];
        const AnimatorLayer& layer = controller_->layers[static_cast<size_t>(l)];
        OweExit(l, run.current);
        OweExit(l, run.next);
        run.current = {layer.defaultState, 0.0, true};
        run.next = {};
        run.elapsed = run.duration = 0.0;
        run.weight = layer.weight;
        ++run.serial;
        OweEnter(l, run.current);
    }
}

// Layer 0 counts as full weight whatever SetLayerWeight stored for it, so the pose has a complete
// base to blend the others onto.
float AnimatorStateMachine::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void AnimatorStateMachine::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo AnimatorStateMachine::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].next.state >= 0;
}

// With 0.5 of 2 seconds elapsed the answer is 0.25. A transition without length counts as
// complete, which also avoids dividing by zero.
float AnimatorStateMachine::GetTransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0.0f;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return run.duration > 0.0 ? static_cast<float>(std::clamp(run.elapsed / run.duration, 0.0, 1.0)) : 1.0f;
}

// Searches the same layers as ResolveLayer but stays silent, so a script can probe for a state
// without leaving a warning in the log.
bool AnimatorStateMachine::HasState(std::string_view state, int layer) const {
    if (layer >= LayerCount()) return false;
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? LayerCount() : layer + 1); ++l)
        if (controller_->layers[static_cast<size_t>(l)].FindState(state) >= 0) return true;
    return false;
}

// All conditions must hold, and an empty list holds at once. Testing does not use up a trigger;
// StartTransition does that once the transition is really taken.
bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        ParameterType type = controller_->parameters[static_cast<size_t>(c.parameter)].type;
        bool ok = false;
        if (type == ParameterType::Int) {
            // The fraction is cut off: a threshold of 2.7 compares as 2, so Greater passes from 3
            // on.
            int threshold = static_cast<int>(c.threshold);
            switch (c.mode) {
                case ConditionMode::Greater:
                    ok = v.i > threshold;
                    break;
                case ConditionMode::Less:
                    ok = v.i < threshold;
                    break;
                case ConditionMode::Equals:
                    ok = v.i == threshold;
                    break;
                case ConditionMode::NotEqual:
                    ok = v.i != threshold;
                    break;
                // A mode that does not apply to numbers, such as If, leaves the condition false
                // and so blocks the transition.
                default:
                    break;
            }
        } else if (type == ParameterType::Float) {
            switch (c.mode) {
                case ConditionMode::Greater:
                    ok = v.f > c.threshold;
                    break;
                case ConditionMode::Less:
                    ok = v.f < c.threshold;
                    break;
                case ConditionMode::Equals:
                    ok = v.f == c.threshold;
                    break;
                case ConditionMode::NotEqual:
                    ok = v.f != c.threshold;
                    break;
                default:
                    break;
            }
        } else {
            ok = c.mode == ConditionMode::If ? v.b : !v.b;
        }
        if (!ok) return false;
    }
    return true;
}

// Tells whether the step from `from` to `to`, in clip seconds, lets the transition leave.
// `inclusive` is set for a state's first step, when a start exactly on the exit time must count as
// crossing it.
bool AnimatorStateMachine::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& source,
                                           double from, double to, bool inclusive) const {
    if (!t.hasExitTime) return true;
    const double len = source.clip.length;
    const double a = from / len, b = to / len, e = t.exitTime;
    // A loop offers an exit time below 1 once per cycle, at the moment it is crossed; otherwise the
    // exit stays open from the moment it is reached.
    if (!source.clip.loop || e >= 1.0) return b >= e;
    // Finds the first occurrence of the exit time at or after the step's start, in cycles. With
    // exit time 0.25 and a step from 1.1 to 1.3, ceil(0.85) is 1, so x = 1.25 and the exit is
    // offered; the next step, from 1.3, looks for 2.25.
    double x = e + std::max(0.0, std::ceil(a - e));
    // An occurrence exactly on the start belonged to the previous step, which ended there; moving
    // on a cycle keeps it from being offered twice.
    if (!inclusive && x <= a) x += 1.0;
    return x <= b;
}

// Calls the hooks at once, unlike the owed ones. The info is taken before the loop, so a hook that
// calls Play does not change what the later hooks are told; those still run, and the caller checks
// the serial afterwards.
void AnimatorStateMachine::Hooks(int layer, const Playing& p, AnimationListener& listener, int which) {
    const AnimatorState& s = StateOf(layer, p.state);
    if (s.hooks.empty()) return;
    AnimatorStateInfo info = Info(layer, p);
    for (const StateHook& hook : s.hooks) {
        if (which == kHookEnter) listener.OnStateEnter(layer, info, hook);
        if (which == kHookUpdate) listener.OnStateUpdate(layer, info, hook);
        if (which == kHookExit) listener.OnStateExit(layer, info, hook);
    }
}

void AnimatorStateMachine::DeliverOwed(AnimationListener& listener) {
    int delivered = 0;
    // Hooks may owe more (a hook that calls Play); those are delivered in the same drain.
    for (size_t i = 0; i < owed_.size(); ++i) {
        // The limit counts queued state changes, not single hook calls: number 4097 stops the
        // drain, and the clear below discards it with whatever follows.
        if (++delivered > kMaxOwedPerDrain) {
            Warn("state hooks keep replaying states; the rest of this update's hooks were dropped");
            break;
        }
        // A copy, because a hook may append to owed_ and so move its storage.
        OwedHook h = owed_[i];
        const AnimatorState& s = StateOf(h.info.layer, h.info.stateIndex);
        for (const StateHook& hook : s.hooks) {
            if (h.enter)
                listener.OnStateEnter(h.info.layer, h.info, hook);
            else
                listener.OnStateExit(h.info.layer, h.info, hook);
        }
    }
    owed_.clear();
}

void AnimatorStateMachine::Advance(int layer, Playing& p, double step, AnimationListener& listener) {
    const AnimatorState& s = StateOf(layer, p.state);
    double from = p.time;
    double to = from + step * std::max(0.0f, StateSpeed(s));
    bool inclusive = p.startPending;
    // The new time is stored before the events fire. An event that calls Play rewrites this same
    // slot, and storing afterwards would overwrite the new state's start time and pending flag.
    p.time = to;
    p.startPending = false;
    s.clip.ForEachEvent(from, to, inclusive,
                        [&](const ClipEvent& e) { listener.OnEvent(e.method, e.argument); });
}

// Begins a transition chosen by UpdateLayer. It does not raise the serial itself, so the caller
// carries on to the update hooks unless a callback has replaced the state.
void AnimatorStateMachine::StartTransition(int layer, const AnimatorTransition& t,
                                           AnimationListener& listener) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const unsigned serial = run.serial;
    // Triggers are used up before any hook runs, so a trigger that the enter hook sets again
    // survives. One tested with IfNot is left alone.
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger &&
            c.mode == ConditionMode::If)
            params_[static_cast<size_t>(c.parameter)].b = false;
    }
    const AnimatorState& source = StateOf(layer, run.current.state);
    const AnimatorState& dest = StateOf(layer, t.destination);
    run.next = {t.destination, static_cast<double>(t.offset) * dest.clip.length, true};
    run.elapsed = 0.0;
    // A relative duration of 0.25 from a 2 second source gives 0.5 seconds.
    run.duration = t.fixedDuration ? t.duration : static_cast<double>(t.duration) * source.clip.length;
    Hooks(layer, run.next, listener, kHookEnter);
    if (run.serial != serial) return;
    // A step of zero moves nothing but fires the events on the destination's start time, in the
    // same update as its enter hook.
    Advance(layer, run.next, 0.0, listener);
    if (run.serial != serial) return;
    // A transition without length ends here rather than in the next step, so the update hooks that
    // follow go to the new state. The order of hooks is the same as for a longer one: enter of the
    // destination, then exit of the source.
    if (run.duration <= 0.0) {
        Playing finished = run.current;
        run.current = run.next;
        run.next = {};
        Hooks(layer, finished, listener, kHookExit);
    }
}

void AnimatorStateMachine::UpdateLayer(int layer, double step, AnimationListener& listener) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const unsigned serial = run.serial;
    // Anything a callback does with Play / CrossFade / Reset replaces what this step was doing.
    auto stale = [&] { return run.serial != serial; };

    // Kept from before Advance, which overwrites both; the exit time test needs the start of the
    // step and whether it was the state's first.
    double from = run.current.time;
    bool inclusive = run.current.startPending;
    // With no step, no transition is tested, so triggers stay set and a running blend holds its
    // place. Update hooks still run below.
    if (step == 0.0) {
        // Frozen: entering still fires the start-time events.
        if (run.current.startPending) Advance(layer, run.current, 0.0, listener);
        if (stale()) return;
        if (run.next.state >= 0 && run.next.startPending) Advance(layer, run.next, 0.0, listener);
        if (stale()) return;
    } else if (run.next.state >= 0) {
        // Both sides keep playing and firing events during the blend. No new transition is tested
        // meanwhile, so a trigger set now waits until this one has ended and a later step tests
        // it.
        Advance(layer, run.current, step, listener);
        if (stale()) return;
        Advance(layer, run.next, step, listener);
        if (stale()) return;
        // Counts animator time, without the speed of either state, so a slow state does not
        // lengthen its blend.
        run.elapsed += step;
        if (run.elapsed >= run.duration) {
            // Copied because its slot is taken by the destination before the exit hook runs; a
            // hook that asks for the current state then gets the new one.
            Playing source = run.current;
            run.current = run.next;
            run.next = {};
            Hooks(layer, source, listener, kHookExit);
            if (stale()) return;
        }
    } else {
        Advance(layer, run.current, step, listener);
        if (stale()) return;
        const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layer)];
        const AnimatorState& state = StateOf(layer, run.current.state);
        const AnimatorTransition* chosen = nullptr;
        // Any-state transitions come before the state's own, and within each list the first that
        // passes is taken, so order in the asset is priority.
        for (const AnimatorTransition& t : def.anyStateTransitions) {
            if (t.destination == run.current.state && !t.canTransitionToSelf) continue;
            if (ExitTimeReached(t, state, from, run.current.time, inclusive) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
        for (size_t i = 0; !chosen && i < state.transitions.size(); ++i) {
            const AnimatorTransition& t = state.transitions[i];
            if (ExitTimeReached(t, state, from, run.current.time, inclusive) && ConditionsHold(t))
                chosen = &t;
        }
        if (chosen) {
            StartTransition(layer, *chosen, listener);
            if (stale()) return;
        }
    }

    Hooks(layer, run.current, listener, kHookUpdate);
    if (stale()) return;
    if (run.next.state >= 0) Hooks(layer, run.next, listener, kHookUpdate);
}

// Advances all layers in order. Negative dt or speed counts as 0; dt 0.5 at speed 2 steps 1
// second. Callbacks may change states but must not call Update.
void AnimatorStateMachine::Update(float dt, AnimationListener& listener) {
    assert(!updating_ && "AnimatorStateMachine::Update called from inside its own callbacks");
    updating_ = true;
    const double step = static_cast<double>(std::max(0.0f, dt)) * std::max(0.0f, speed);
    for (int l = 0; l < LayerCount(); ++l) {
        // Draining before each layer lets a state's enter hook run before its first step, even
        // when a callback of an earlier layer started it. The drain after the loop covers what the
        // last layer's callbacks queued.
        DeliverOwed(listener);
        UpdateLayer(l, step, listener);
    }
    DeliverOwed(listener);
    updating_ = false;
}

// The index is a position in TrackPaths(); one beyond the list is ignored. Until a path has a rest
// pose, channels that a state does not key stay undriven.
void AnimatorStateMachine::SetRestPose(size_t pathIndex, Vector3 position, Quaternion rotation,
                                       Vector3 scale) {
    if (pathIndex >= rest_.size()) return;
    TrackPose& r = rest_[pathIndex];
    r.position = position;
    r.rotation = rotation;
    r.scale = scale;
    r.channels = kPosePosition | kPoseRotation | kPoseScale;
    hasRest_[pathIndex] = true;
}

// Expects `out` to hold one entry per track path, with the paths already set, and overwrites the
// rest. Slots were recorded in the clip's track order, so sample i belongs to slots[i].
void AnimatorStateMachine::SampleInto(int layer, const Playing& p, std::vector<TrackPose>& out) {
    for (TrackPose& pose : out) pose.channels = 0;
    const AnimatorState& s = StateOf(layer, p.state);
    s.clip.Sample(p.time, scratch_);
    const std::vector<int>& slots = trackSlots_[static_cast<size_t>(layer)][static_cast<size_t>(p.state)];
    for (size_t i = 0; i < scratch_.size(); ++i) {
        TrackPose& into = out[static_cast<size_t>(slots[i])];
        const TrackPose& sampled = scratch_[i];
        into.channels = sampled.channels;
        into.position = sampled.position;
        into.rotation = sampled.rotation;
        into.scale = sampled.scale;
    }
    // A rested path is driven by every state of a layer that animates it somewhere: channels (or
    // whole tracks) the state does not key return to the rest pose, so a child that one state moves
    // settles back when another plays. Other layers leave it to the layers below.
    const std::vector<bool>& animates = layerAnimates_[static_cast<size_t>(layer)];
    for (size_t i = 0; i < out.size(); ++i)
        if (hasRest_[i] && animates[i]) FillFromRest(out[i], rest_[i]);
}

// Samples without advancing time. Layers are applied from 0 up, each over the result so far, and a
// path left with no channels is driven by nobody. The returned reference is to a buffer that the
// next call overwrites.
const std::vector<TrackPose>& AnimatorStateMachine::Pose() {
    const std::vector<std::string>& paths = controller_->TrackPaths();
    pose_.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        pose_[i].path = paths[i];
        pose_[i].channels = 0;
    }
    for (int l = 0; l < LayerCount(); ++l) AddLayerPose(l, GetLayerWeight(l));
    return pose_;
}

// The layer's own transition is blended first, and the result is then laid over the layers below,
// so the layer weight applies to both states alike.
void AnimatorStateMachine::AddLayerPose(int layer, float weight) {
    if (weight <= 0.0f) return;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    std::vector<TrackPose> layerPose(pose_.size());
    for (size_t i = 0; i < pose_.size(); ++i) layerPose[i].path = pose_[i].path;
    SampleInto(layer, run.current, layerPose);
    if (run.next.state >= 0) {
        std::vector<TrackPose> nextPose(pose_.size());
        for (size_t i = 0; i < pose_.size(); ++i) nextPose[i].path = pose_[i].path;
        SampleInto(layer, run.next, nextPose);
        float w = GetTransitionProgress(layer);
        for (size_t i = 0; i < pose_.size(); ++i) Blend(layerPose[i], nextPose[i], w);
    }
    for (size_t i = 0; i < pose_.size(); ++i) {
        if (layerPose[i].channels == 0) continue;
        // With nothing below, the layer's value is taken whole even at weight 0.25, as there is no
        // base to mix with. At full weight it replaces the channels it drives and leaves the
        // others from below.
        if (pose_[i].channels == 0 || weight >= 1.0f) {
            std::uint8_t keep = pose_[i].channels;
            TrackPose merged = pose_[i];
            Blend(merged, layerPose[i], 1.0f);
            merged.channels = static_cast<std::uint8_t>(keep | layerPose[i].channels);
            pose_[i] = merged;
        } else {
            // At weight 0.25, x = 0 from below and x = 4 from this layer give 1.
            Blend(pose_[i], layerPose[i], weight);
        }
    }
}

}  // namespace velkor::anim
