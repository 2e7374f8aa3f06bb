/*
 * Turns a touched relic into one CollectRelic call, leaving the hero himself unchanged.
 */
#include "game/collectibles/Relic.h"

#include "game/run/RelicManager.h"

namespace VelkorProject {

using namespace velkor;

void Relic::Reflect(TypeBuilder<Relic>& /*t*/) {}

void Relic::TakeEffect(HeroBase& /*hero*/) {
    if (RelicManager::instance) RelicManager::instance->CollectRelic();
}

}  // namespace VelkorProject
