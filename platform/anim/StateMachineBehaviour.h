#pragma once
// Game code attached to animator states by class name ("behaviours" in a controller file). Each
// Animator makes one instance per listed entry, the first time that entry's state is visited, and
// keeps it for the animator's lifetime, so a behaviour may hold per-animator data.
//
//   class Player_ShootEnd : public velkor::StateMachineBehaviour {
//       void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { ... }
//   };
//   StateMachineBehaviours::Register<Player_ShootEnd>("Player_ShootEnd");

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/anim/AnimatorStateInfo.h"

namespace velkor {

class Animator;
using anim::AnimatorStateInfo;

class StateMachineBehaviour {
   public:
    virtual ~StateMachineBehaviour() = default;
    // Per visit of the state: one enter, an update in every animation step while the state plays
    // (also while it is the destination of a transition), one exit. The animator may be changed
    // from here (SetTrigger, Play, ...). Destroy keeps it until the end of the frame; after a
    // DestroyImmediate of its object the rest of the step reaches nobody, but `animator` must not be
    // touched again in that call.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

// Behaviour classes by the name controller files use.
class StateMachineBehaviours {
   public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    // Registering a name again replaces its factory.
    static void Register(std::string className, Factory factory);
    template <typename T>
    requires std::is_base_of_v<StateMachineBehaviour, T>
    static void Register(std::string className) {
        Register(std::move(className),
                 [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
    static void Unregister(std::string_view className);
    [[nodiscard]] static bool Has(std::string_view className);
    // A new instance, or null for a name nobody registered.
    [[nodiscard]] static std::unique_ptr<StateMachineBehaviour> Create(std::string_view className);
};

}  // namespace velkor
