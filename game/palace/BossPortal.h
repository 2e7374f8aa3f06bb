#pragma once
// The way into the palace's arena: the object the run controller's boss turn creates in the
// courtyard (each entry of the palace's boss list is a portal whose `boss` is the arena boss). It
// carries a trigger volume.
//
// When first active it opens the palace's portal frame (isPortalActive) and raises the round
// counter on screen. The hero (the body tagged "Player") stepping into it starts the journey to the
// arena for `boss` and the portal goes; other bodies are ignored. While the boss turn's arrival
// still holds the freeze (bossEntry) the portal does not take him: a hero who stands where it opens
// goes through once the freeze is lifted, so the arrival's clock never runs into the journey's.

#include "platform/core/Reflection.h"

namespace velkor {
class Collider;
}

namespace VelkorProject {

class BossPortal : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<BossPortal>& t);

    velkor::Ref<velkor::GameObject> boss;  // the boss template this portal leads to

    void Start() override;
    void OnTriggerEnter(velkor::Collider* other) override;
    void OnTriggerStay(velkor::Collider* other) override;

   private:
    void Take(velkor::Collider* other);
    bool taken_ = false;
};

}  // namespace VelkorProject
