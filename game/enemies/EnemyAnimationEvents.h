#pragma once
// The hub through which a model's animation clips reach the game code: each key-frame event calls
// one of the parameterless operations below by name, and the operation raises its instance event.
// Listeners (enemy variants, the boss and its weapons) add themselves while enabled and remove
// themselves, by owner, when disabled.

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

class EnemyAnimationEvents : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<EnemyAnimationEvents>& t);

    velkor::Event<> _AttackEvent;
    velkor::Event<> _LandEvent;
    velkor::Event<> _AngryStartEvent;
    velkor::Event<> _AngryEndEvent;
    velkor::Event<> _HammerShockwaveEvent;
    velkor::Event<> _MissileAttackStartEvent;
    velkor::Event<> _MissileAttackEndEvent;

    // Key-frame targets: each raises its event; with no listener nothing happens.
    void AttackEvent();
    void LandEvent();
    void AngryStartEvent();
    void AngryEndEvent();
    void HammerShockwaveEvent();
    void MissileAttackStartEvent();
    void MissileAttackEndEvent();
};

}  // namespace VelkorProject
