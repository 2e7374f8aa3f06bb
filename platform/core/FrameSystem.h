#pragma once
// An engine layer (physics, navigation, animation, UI, audio, rendering) plugs into the frame through
// these steps, called in the frame order of the runtime.

namespace velkor {

class Scene;
class GameObject;

class FrameSystem {
   public:
    virtual ~FrameSystem() = default;
    // Systems run each step in ascending order (ties in the order they were added): navigation moves
    // agents before animation samples poses, for example.
    [[nodiscard]] virtual int Order() const { return 0; }
    // After every FixedUpdate pass: step the simulation and dispatch its buffered contacts.
    virtual void FixedStep(float /*dt*/) {}
    // Input and UI events, before the first-active steps.
    virtual void InputStep() {}
    // After routines: animation transitions, state hooks and key-frame events.
    virtual void AnimationStep(float /*dt*/) {}
    // After late update: layout and drawing.
    virtual void PresentStep() {}
    // Called for each object just before it is freed.
    virtual void OnObjectDestroyed(GameObject* /*go*/) {}
    // Called when a scene has been unloaded.
    virtual void OnSceneUnloaded(Scene* /*scene*/) {}
};

}  // namespace velkor
