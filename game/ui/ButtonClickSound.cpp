/*
 * Passes a pointer click on to the sound player, and stays silent when there is no instance.
 */
#include "game/ui/ButtonClickSound.h"

#include "game/common/ISoundManager.h"

using namespace velkor;

void ButtonClickSound::Reflect(TypeBuilder<ButtonClickSound>& /*t*/) {}

void ButtonClickSound::OnPointerClick(PointerEventData& /*eventData*/) {
    if (VelkorProject::ISoundManager::instance)
        VelkorProject::ISoundManager::instance->PlayButtonClickSound();
}
