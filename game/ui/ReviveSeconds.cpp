/*
 * Works out the seconds from the ring's fill each frame and keeps no timer of its own, so text and
 * ring cannot drift apart.
 */
#include "game/ui/ReviveSeconds.h"

#include <cmath>
#include <string>

#include "game/ui/ReviveSkipTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void ReviveSeconds::Reflect(TypeBuilder<ReviveSeconds>& t) {
    t.Field("countdown", &ReviveSeconds::countdown).Field("text", &ReviveSeconds::text);
}

void ReviveSeconds::Awake() {
    if (!text) text = GetComponent<Text>();
}

void ReviveSeconds::LateUpdate() {
    const ReviveSkipTime* c = countdown.get();
    Text* out = text.get();
    if (!c || !out || !c->fillImage) return;
    // A hair under whole seconds counts as the whole second (float steps of 1/30 s).
    const float left = c->fillImage->fillAmount() * c->finishTime;
    // With finishTime 5, a fill of 0.5 leaves 2.5 and shows 3, while 3.0002 also shows 3 instead
    // of 4.
    const int seconds = static_cast<int>(std::ceil(left - 1e-3f));
    out->set_text(std::to_string(seconds < 0 ? 0 : seconds));
}

}  // namespace VelkorProject
