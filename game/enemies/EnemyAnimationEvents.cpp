/*
 * Passes the key-frame calls of animation clips on to C++ listeners. Reflect registers the
 * operations by string, and each of them hands its own event to Raise, which invokes it. Nothing
 * is queued, so a listener added after a key frame doesn't hear of that one.
 */
#include "game/enemies/EnemyAnimationEvents.h"

namespace VelkorProject {

using namespace velkor;

// The strings are the names that clips call, so renaming one here also means renaming it in the
// clips.
void EnemyAnimationEvents::Reflect(TypeBuilder<EnemyAnimationEvents>& t) {
    t.Method("AttackEvent", &EnemyAnimationEvents::AttackEvent)
        .Method("LandEvent", &EnemyAnimationEvents::LandEvent)
        .Method("AngryStartEvent", &EnemyAnimationEvents::AngryStartEvent)
        .Method("AngryEndEvent", &EnemyAnimationEvents::AngryEndEvent)
        .Method("HammerShockwaveEvent", &EnemyAnimationEvents::HammerShockwaveEvent)
        .Method("MissileAttackStartEvent", &EnemyAnimationEvents::MissileAttackStartEvent)
        .Method("MissileAttackEndEvent", &EnemyAnimationEvents::MissileAttackEndEvent);
}

namespace {
// Shared by all the operations, so an event without listeners is skipped in one place.
void Raise(Event<>& e) {
    if (!e.Empty()) e.Invoke();
}
}  // namespace

void EnemyAnimationEvents::AttackEvent() {
    Raise(_AttackEvent);
}
void EnemyAnimationEvents::LandEvent() {
    Raise(_LandEvent);
}
void EnemyAnimationEvents::AngryStartEvent() {
    Raise(_AngryStartEvent);
}
void EnemyAnimationEvents::AngryEndEvent() {
    Raise(_AngryEndEvent);
}
void EnemyAnimationEvents::HammerShockwaveEvent() {
    Raise(_HammerShockwaveEvent);
}
void EnemyAnimationEvents::MissileAttackStartEvent() {
    Raise(_MissileAttackStartEvent);
}
void EnemyAnimationEvents::MissileAttackEndEvent() {
    Raise(_MissileAttackEndEvent);
}

}  // namespace VelkorProject
