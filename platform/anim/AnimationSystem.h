#pragma once
// Steps every enabled Animator and Animation of a runtime in the animation phase of the frame (after
// Update and the routines, before LateUpdate), in the order they were enabled. One per runtime,
// created on first use and owned by the runtime.

#include <cstddef>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"

namespace velkor {

class Runtime;
class Component;

class AnimationSystem final : public FrameSystem {
   public:
    // What the system steps. Clients join in OnEnable and leave in OnDisable.
    class Client {
       public:
        virtual ~Client() = default;
        // One animation step: `scaled` is Time::deltaTime, `unscaled` Time::unscaledDeltaTime; the
        // client picks one by its update mode and applies its own speed.
        virtual void StepAnimation(float scaled, float unscaled) = 0;

       private:
        friend class AnimationSystem;
        int animationSlot_ = -1;
    };

    // The system of `runtime`, made and adopted on the first call.
    static AnimationSystem& Of(Runtime& runtime);
    // The system of the current runtime if it has one (for leaving during shutdown).
    static AnimationSystem* Find();

    void Add(Component& component, Client& client);
    void Remove(Client& client);
    [[nodiscard]] size_t ClientCount() const { return count_; }

    void AnimationStep(float dt) override;

   private:
    struct Entry {
        Ref<Component> component;
        Client* client = nullptr;  // null once it left
    };
    void Compact();

    std::vector<Entry> entries_;
    size_t count_ = 0;
    bool stepping_ = false;
    bool dirty_ = false;
};

}  // namespace velkor
