/*
 * Plays a struck target's sound and particles; Knock skips whichever is missing.
 */
#include "game/tutorial/TargetReaction.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void TargetReaction::Reflect(TypeBuilder<TargetReaction>& t) {
    t.Field("knock", &TargetReaction::knock)
        .Field("burst", &TargetReaction::burst)
        .Method("Knock", &TargetReaction::Knock);
}

void TargetReaction::Awake() {
    // An assigned source is kept; the lookup only fills an empty field, and may leave it empty.
    if (!knock) knock = GetComponent<AudioSource>();
}

void TargetReaction::Knock() {
    if (knock) knock->Play();
    if (burst) burst->Play();
}

}  // namespace VelkorProject
