#pragma once
// What pickups, runes and relics share: lying in the arena behind a sphere trigger until the hero
// touches it, then taking effect once, riding along as a child of the hero while it flies into him,
// and vanishing with its clip.

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace velkor {
class AudioClip;
class Collider;
}  // namespace velkor

namespace VelkorProject {

class HeroBase;

class Collectible : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Collectible>& t);

    int speed = 50;                     // fly-in speed, units per second
    velkor::AudioClip* clip = nullptr;  // played on the shared sound player when it vanishes

    // Taken at most once: the trigger is switched off and later contacts (also ones buffered in the
    // same physics step) are ignored.
    [[nodiscard]] bool collected() const { return collected_; }

    // Only a body tagged "Player" whose object carries the hero collects; `other` may be null when
    // that body was destroyed before the contact was delivered.
    void OnTriggerEnter(velkor::Collider* other) override;

   protected:
    // Applied once, right after the collectible became the hero's child.
    virtual void TakeEffect(HeroBase& hero) = 0;

   private:
    velkor::Routine FlyIn();
    bool collected_ = false;
};

}  // namespace VelkorProject
