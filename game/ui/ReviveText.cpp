/*
 * Picks one child by the run's length each time the object is enabled.
 */
#include "game/ui/ReviveText.h"

#include "game/run/GameManager.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void ReviveText::Reflect(TypeBuilder<ReviveText>& t) {
    t.StaticMethod("MessageIndex", &ReviveText::MessageIndex);
}

int ReviveText::MessageIndex(int playSeconds) {
    // Tested from the longest down, so the first match wins: 300 gives 1, 301 gives 2.
    if (playSeconds > 480) return 3;
    if (playSeconds > 300) return 2;
    if (playSeconds > 120) return 1;
    return 0;
}

void ReviveText::OnEnable() {
    Transform* self = transform();
    // Hidden before the choice, so that index 0 can show it again.
    if (self->childCount() > 0) self->GetChild(0)->gameObject()->SetActive(false);
    const int index = MessageIndex(GameManager::gamePlayTime);
    if (index < self->childCount()) self->GetChild(index)->gameObject()->SetActive(true);
}

}  // namespace VelkorProject
