/*
 * Copies the state of the hero's dive onto its button once a frame, reading PlayerDive and
 * GameManager and starting nothing itself.
 */
#include "game/controls/DiveButton.h"

#include "game/player/Player.h"
#include "game/player/PlayerDive.h"
#include "game/run/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace VelkorProject {

using namespace velkor;

void DiveButton::Reflect(TypeBuilder<DiveButton>& t) {
    t.Field("dive", &DiveButton::dive)
        .Field("cooldownFill", &DiveButton::cooldownFill)
        .Field("button", &DiveButton::button);
}

void DiveButton::Awake() {
    if (!button) button = GetComponent<Button>();
}

void DiveButton::LateUpdate() {
    // Tried again each frame until the hero exists; a dive that is already set is kept.
    if (!dive && Player::instance) dive = Player::instance->GetComponent<PlayerDive>();
    const PlayerDive* d = dive.get();
    const float left = d ? d->CooldownFraction() : 0.0f;
    if (Image* fill = cooldownFill.get()) fill->set_fillAmount(left);  // empty draws nothing
    if (Button* b = button.get()) {
        const bool boss = GameManager::instance && GameManager::instance->bossEntry;
        const bool dead = d && d->player && d->player->isDead;
        // With no dive found the button stays off, while a missing GameManager counts as no boss
        // arriving.
        b->interactable = d && !d->isDiving && !boss && !dead;
    }
}

}  // namespace VelkorProject
