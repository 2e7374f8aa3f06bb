/*
 * Flashes the screen by comparing the hero's health and effect state with those kept from the
 * previous LateUpdate. While seen_ is empty or holds another hero, a frame only records the
 * figures.
 */
#include "game/ui/HeroFeedback.h"

#include "game/common/HeroBase.h"
#include "game/ui/ScreenFlash.h"
#include "platform/render/ParticleSystem.h"

namespace VelkorProject {

using namespace velkor;

void HeroFeedback::Reflect(TypeBuilder<HeroFeedback>& t) {
    t.Field("hero", &HeroFeedback::hero)
        .Field("hurtFlash", &HeroFeedback::hurtFlash)
        .Field("brahmastraFlash", &HeroFeedback::brahmastraFlash);
}

void HeroFeedback::OnEnable() {
    seen_ = nullptr;
}

void HeroFeedback::LateUpdate() {
    HeroBase* h = hero ? hero.get() : HeroBase::instance;
    if (!h) {
        seen_ = nullptr;
        return;
    }
    const ParticleSystem* effect = h->brahmastraEffect.get();
    const bool playing = effect && effect->isPlaying();
    if (seen_.get() != h) {
        seen_ = h;
        lastHealth_ = h->health;
        effectPlaying_ = playing;
        return;
    }
    if (h->health < lastHealth_ && hurtFlash) hurtFlash->Flash();
    // Only the step from stopped to playing counts, so an effect that lasts many frames flashes
    // once.
    if (playing && !effectPlaying_ && brahmastraFlash) brahmastraFlash->Flash();
    lastHealth_ = h->health;
    effectPlaying_ = playing;
}

}  // namespace VelkorProject
