#include "game/ui/ButtonClickSound.h"

#include "game/common/ISoundManager.h"
#include "platform/ui/Selectable.h"

namespace VelkorProject {

using namespace velkor;

void ButtonClickSound::Reflect(TypeBuilder<ButtonClickSound>&) {}

void ButtonClickSound::OnPointerClick(PointerEventData&) {
    const auto* widget = GetComponent<Selectable>();
    if (widget && !widget->IsInteractable()) return;
    if (ISoundManager::instance) ISoundManager::instance->PlayButtonClickSound();
}

}  // namespace VelkorProject
