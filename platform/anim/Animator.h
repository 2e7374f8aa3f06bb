#pragma once
// The animator component: plays an animator controller (a JSON asset named by `controller`) on its
// object. Each animator owns a state machine, created in Awake (or on first use when the controller
// is set later) and kept while the component is disabled, so parameters keep their values. The
// AnimationSystem steps it in the animation phase of the frame; key-frame events call methods on the
// components of this object, state hooks run StateMachineBehaviours, and clip tracks move the
// children they name.
//
// Registered by RegisterAnimTypes() as "Animator": fields controller, speed, updateMode; read-only
// currentState and currentNormalizedTime (layer 0); methods under the names below, with the
// trailing arguments of Play, CrossFade, CrossFadeInFixedTime and HasState optional in scripts too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorControllerAsset.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/anim/TrackBindings.h"
#include "platform/core/Reflection.h"

namespace velkor {

enum class AnimatorUpdateMode : std::uint8_t {
    Normal,        // scaled time: stops while Time::timeScale is 0
    UnscaledTime,  // real frame time (pause menus)
};

class Animator : public Component, public AnimationSystem::Client {
   public:
    using UpdateMode = AnimatorUpdateMode;

    AnimatorControllerAsset controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Multiplies the step of every layer; negative counts as 0.
    [[nodiscard]] float speed() const { return speed_; }
    void set_speed(float value) { speed_ = value; }

    // Parameters. An unknown name, or one of another type, is logged once and ignored (getters then
    // answer 0 / false). Without a controller every call is logged once and ignored.
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    // Stays set until a transition that tests it fires.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    [[nodiscard]] float GetFloat(const std::string& name) const;
    [[nodiscard]] int GetInteger(const std::string& name) const;
    [[nodiscard]] bool GetBool(const std::string& name) const;
    [[nodiscard]] bool HasParameter(const std::string& name) const;

    // Jumps to a state (short name or full path; layer -1 = the first layer that has it), starting
    // at a normalised time. Hooks of the change run in the next animation step.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    // A transition from the current state lasting a fraction of the current state's length.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // The same with the duration in seconds.
    void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; `valid` is false when none runs.
    [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    [[nodiscard]] bool IsInTransition(int layer) const;
    [[nodiscard]] bool HasState(const std::string& stateName, int layer = -1) const;
    [[nodiscard]] int layerCount() const;
    [[nodiscard]] int GetLayerIndex(const std::string& layerName) const;
    [[nodiscard]] float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Layer 0's current state name ("" without a controller) and its normalised time.
    [[nodiscard]] std::string currentState() const;
    [[nodiscard]] float currentNormalizedTime() const;

    // The state machine playing `controller` (null without one). Made on first use.
    [[nodiscard]] anim::AnimatorStateMachine* StateMachine() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(float scaled, float unscaled) override;

    static void Reflect(TypeBuilder<Animator>& t);

   private:
    class Callbacks;

    // The machine for the current controller: made when missing, remade when the field changed.
    const std::shared_ptr<anim::AnimatorStateMachine>& Machine() const;
    // The machine, or null after logging once that there is no controller.
    anim::AnimatorStateMachine* MachineOrWarn() const;
    std::shared_ptr<StateMachineBehaviour> BehaviourFor(const anim::StateHook& hook);
    void ApplyPose(anim::AnimatorStateMachine& machine);

    float speed_ = 1.0f;
    // Derived from `controller`; rebuilt when it changes, so mutable for the const getters.
    mutable std::shared_ptr<anim::AnimatorStateMachine> machine_;
    mutable std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours_;  // by hook id
    mutable std::vector<bool> behaviourTried_;
    mutable TrackBindings bindings_{"Animator"};
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::AnimatorUpdateMode, "Normal", "UnscaledTime");

namespace velkor {

// A state info travels to scripts as an object; it is never read from one.
template <>
struct ValueTraits<anim::AnimatorStateInfo> {
    static Json ToJson(const anim::AnimatorStateInfo& s) {
        return Json{{"valid", s.valid},
                    {"layer", s.layer},
                    {"name", s.name},
                    {"fullPath", s.fullPath},
                    {"normalizedTime", s.normalizedTime},
                    {"length", s.length},
                    {"speed", s.speed},
                    {"loop", s.loop}};
    }
    static void FromJson(const Json&, anim::AnimatorStateInfo&, ValueContext&) {
        throw ValueError("an animator state info cannot be written");
    }
    static void Copy(anim::AnimatorStateInfo& d, const anim::AnimatorStateInfo& s, const CloneMap&) { d = s; }
};

}  // namespace velkor
