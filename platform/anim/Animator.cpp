/*
 * Connects a state machine, which works out states, events and a pose, to the object that shows
 * them. The machine is built on demand from the assigned controller and replaced when that
 * controller changes, so nearly every call first goes through Machine(). Enabling joins the
 * AnimationSystem, whose step advances the machine, passes its callbacks to behaviours and
 * keyframe events, then writes the pose to the transforms. Callbacks run game code that may
 * destroy, disable or reconfigure the animator, so its state is checked again before the pose is
 * applied.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/KeyframeEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace velkor {

// Forwards the machine's calls to this animator's behaviours and object. Holds the animator weakly:
// a callback may destroy it, and then the rest of the update reaches nobody.
class Animator::Callbacks final : public anim::AnimationListener {
   public:
    explicit Callbacks(Animator& a) : self_(&a) {}

    void OnStateEnter(int layer, const AnimatorStateInfo& state, const anim::StateHook& hook) override {
        // BehaviourFor returns a shared pointer by value, so the behaviour outlives its own
        // callback even if that callback changes the controller and the animator's list is
        // cleared.
        if (Animator* a = self_.get())
            if (auto b = a->BehaviourFor(hook)) b->OnStateEnter(*a, state, layer);
    }
    void OnStateUpdate(int layer, const AnimatorStateInfo& state, const anim::StateHook& hook) override {
        if (Animator* a = self_.get())
            if (auto b = a->BehaviourFor(hook)) b->OnStateUpdate(*a, state, layer);
    }
    void OnStateExit(int layer, const AnimatorStateInfo& state, const anim::StateHook& hook) override {
        if (Animator* a = self_.get())
            if (auto b = a->BehaviourFor(hook)) b->OnStateExit(*a, state, layer);
    }
    void OnEvent(std::string_view method, const anim::EventArgument& argument) override {
        if (Animator* a = self_.get()) SendKeyframeEvent(*a->gameObject(), method, argument, "Animator");
    }

   private:
    Ref<Animator> self_;
};

// Compares the assigned controller with the one the machine was built from, by address. The same
// pointer returns the existing machine; a different one builds a new machine, so parameters and
// states set on the old one do not carry over. The result refers to the member itself, so a caller
// that runs callbacks must copy it first.
const std::shared_ptr<anim::AnimatorStateMachine>& Animator::Machine() const {
    const anim::AnimatorController* wanted = controller.controller.get();
    const anim::AnimatorController* have = machine_ ? &machine_->Controller() : nullptr;
    if (wanted == have) return machine_;
    // Behaviours are indexed by the old controller's hook ids and bindings follow its track paths,
    // so neither may survive the change.
    behaviours_.clear();
    behaviourTried_.clear();
    bindings_.Clear();
    if (!wanted) {
        machine_.reset();
        return machine_;
    }
    machine_ = std::make_shared<anim::AnimatorStateMachine>(controller.controller);
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    // The handler holds a copy of the name rather than the animator, so it stays valid if the
    // machine outlives its owner during an update. A later rename does not show in these messages.
    machine_->SetLogHandler([owner](std::string_view line) {
        Debug::LogOnce(LogLevel::Warning, "Animator on \"" + owner + "\": " + std::string(line));
    });
    behaviours_.resize(static_cast<size_t>(wanted->HookCount()));
    behaviourTried_.assign(static_cast<size_t>(wanted->HookCount()), false);
    return machine_;
}

// Used by calls that make little sense without a controller. Queries such as HasParameter and
// IsInTransition use Machine() instead and quietly return a neutral value.
anim::AnimatorStateMachine* Animator::MachineOrWarn() const {
    anim::AnimatorStateMachine* m = Machine().get();
    if (!m) {
        const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
        Debug::LogOnce(LogLevel::Warning, "Animator on \"" + owner + "\" has no controller");
    }
    return m;
}

anim::AnimatorStateMachine* Animator::StateMachine() const {
    return Machine().get();
}

// Creates the behaviour for a hook on its first callback and keeps it for later ones, with the
// hook id as the index.
std::shared_ptr<StateMachineBehaviour> Animator::BehaviourFor(const anim::StateHook& hook) {
    const auto id = static_cast<size_t>(hook.id);
    if (id >= behaviours_.size()) return nullptr;
    if (!behaviourTried_[id]) {
        // Marked before creation, so an unknown class name is looked up once and then stays null,
        // instead of being retried on every callback.
        behaviourTried_[id] = true;
        behaviours_[id] = StateMachineBehaviours::Create(hook.className);
        if (!behaviours_[id]) {
            Debug::LogOnce(LogLevel::Warning, "Animator on \"" + gameObject()->name() +
                                                  "\": " + controller.path + ": no state behaviour class \"" +
                                                  hook.className + "\"");
        }
    }
    return behaviours_[id];
}

void Animator::Awake() {
    // Builds the machine up front; without this the first step or parameter call would do it.
    Machine();
}

void Animator::OnEnable() {
    AnimationSystem::Of(Runtime::Current()).Add(*this, *this);
}

void Animator::OnDisable() {
    // Find() does not create a system, unlike Of(), so leaving while no runtime is current does
    // nothing.
    if (AnimationSystem* s = AnimationSystem::Find()) s->Remove(*this);
}

void Animator::StepAnimation(float scaled, float unscaled) {
    // A local owner: callbacks may destroy this animator or swap its controller mid-update.
    std::shared_ptr<anim::AnimatorStateMachine> machine = Machine();
    if (!machine) return;
    // A weak reference that turns null if a callback destroys this animator.
    Ref<Animator> self(this);
    // Copied on every step, so a changed speed also reaches a machine that was rebuilt since the
    // last one.
    machine->speed = speed_;
    Callbacks callbacks(*this);
    machine->Update(updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled, callbacks);
    // The order matters: once self is null, no member may be read. The pose is also dropped if the
    // controller was swapped or the animator was disabled during the update.
    if (!self || machine_ != machine || !isActiveAndEnabled()) return;
    ApplyPose(*machine);
}

// Binds the controller's track paths to transforms below this object, then writes the pose.
// Binding comes first because it supplies the rest poses that the machine's pose relies on.
void Animator::ApplyPose(anim::AnimatorStateMachine& machine) {
    const std::vector<std::string>& paths = machine.Controller().TrackPaths();
    if (paths.empty()) return;
    Transform& root = *transform();
    // A freshly bound child gives its current local pose as the rest pose channels fall back to.
    bindings_.Bind(root, paths, [&machine](size_t slot, Transform& t) {
        machine.SetRestPose(slot, t.localPosition(), t.localRotation(), t.localScale());
    });
    bindings_.Apply(root, machine.Pose());
}

void Animator::SetFloat(const std::string& name, float value) {
    if (auto* m = MachineOrWarn()) m->SetFloat(name, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* m = MachineOrWarn()) m->SetInteger(name, value);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* m = MachineOrWarn()) m->SetBool(name, value);
}
void Animator::SetTrigger(const std::string& name) {
    if (auto* m = MachineOrWarn()) m->SetTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* m = MachineOrWarn()) m->ResetTrigger(name);
}
float Animator::GetFloat(const std::string& name) const {
    auto* m = MachineOrWarn();
    return m ? m->GetFloat(name) : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    auto* m = MachineOrWarn();
    return m ? m->GetInteger(name) : 0;
}
bool Animator::GetBool(const std::string& name) const {
    auto* m = MachineOrWarn();
    return m && m->GetBool(name);
}
bool Animator::HasParameter(const std::string& name) const {
    auto* m = Machine().get();
    return m && m->HasParameter(name);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (auto* m = MachineOrWarn()) m->Play(stateName, layer, normalizedTime);
}

// Turns a fraction of the current state's length into seconds for the machine. With 0.25 and a
// current state of length 2, the fade takes 0.5 seconds.
void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    auto* m = MachineOrWarn();
    if (!m) return;
    // The fraction is of the state being left: the current state of the layer the target is on.
    int l = layer;
    // A negative layer means the first layer that has the state. If none has it, the length is
    // read from layer 0.
    if (l < 0) {
        for (int i = 0; i < m->LayerCount(); ++i)
            if (m->HasState(stateName, i)) {
                l = i;
                break;
            }
    }
    const AnimatorStateInfo from = m->GetCurrentStateInfo(l < 0 ? 0 : l);
    // Without a valid current state there is no length to scale, so the duration becomes 0.
    const float seconds = normalizedTransitionDuration * (from.valid ? from.length : 0.0f);
    // The caller's layer is passed on unchanged, even when negative; the layer found above serves
    // only to measure the length.
    m->CrossFade(stateName, seconds, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer,
                                    float normalizedTimeOffset) {
    if (auto* m = MachineOrWarn()) m->CrossFade(stateName, seconds, layer, normalizedTimeOffset);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    auto* m = MachineOrWarn();
    return m ? m->GetCurrentStateInfo(layer) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    auto* m = MachineOrWarn();
    return m ? m->GetNextStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    auto* m = Machine().get();
    return m && m->IsInTransition(layer);
}

bool Animator::HasState(const std::string& stateName, int layer) const {
    auto* m = Machine().get();
    return m && m->HasState(stateName, layer);
}

int Animator::layerCount() const {
    auto* m = Machine().get();
    return m ? m->LayerCount() : 0;
}

// Returns -1 without a controller, since 0 would be a real layer.
int Animator::GetLayerIndex(const std::string& layerName) const {
    auto* m = Machine().get();
    return m ? m->GetLayerIndex(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    auto* m = Machine().get();
    return m ? m->GetLayerWeight(layer) : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (auto* m = MachineOrWarn()) m->SetLayerWeight(layer, weight);
}

// Looks at layer 0 only, as does currentNormalizedTime.
std::string Animator::currentState() const {
    auto* m = Machine().get();
    return m ? m->GetCurrentStateInfo(0).name : std::string();
}

float Animator::currentNormalizedTime() const {
    auto* m = Machine().get();
    return m ? m->GetCurrentStateInfo(0).normalizedTime : 0.0f;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed_)
        .Field("updateMode", &Animator::updateMode)
        .Property("currentState", &Animator::currentState)
        .Property("currentNormalizedTime", &Animator::currentNormalizedTime)
        .Property("layerCount", &Animator::layerCount)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("SetInteger", &Animator::SetInteger)
        .Method("SetBool", &Animator::SetBool)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("GetInteger", &Animator::GetInteger)
        .Method("GetBool", &Animator::GetBool)
        .Method("HasParameter", &Animator::HasParameter)
        .Method("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo)
        .Method("GetNextAnimatorStateInfo", &Animator::GetNextAnimatorStateInfo)
        .Method("IsInTransition", &Animator::IsInTransition)
        .Method("GetLayerIndex", &Animator::GetLayerIndex)
        .Method("GetLayerWeight", &Animator::GetLayerWeight)
        .Method("SetLayerWeight", &Animator::SetLayerWeight);
    // Play, CrossFade, CrossFadeInFixedTime and HasState take optional trailing arguments; they are
    // added by RegisterAnimTypes().
}

}  // namespace velkor
