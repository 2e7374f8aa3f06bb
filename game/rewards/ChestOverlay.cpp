/*
 * Switches off the root canvases of other scenes while enabled and remembers them in hidden_, so
 * that OnDisable restores exactly those.
 */
#include "game/rewards/ChestOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

void ChestOverlay::Reflect(TypeBuilder<ChestOverlay>&) {}

void ChestOverlay::OnEnable() {
    hidden_.clear();
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        // A canvas that is already off is not recorded, otherwise OnDisable would switch on
        // something that was hidden before.
        if (!canvas->enabled() || canvas->gameObject()->scene() == gameObject()->scene()) continue;
        // Only roots: a nested canvas goes with its root.
        if (canvas->transform()->parent() &&
            canvas->transform()->parent()->gameObject()->GetComponentInParent<Canvas>())
            continue;
        canvas->set_enabled(false);
        hidden_.emplace_back(canvas);
    }
}

void ChestOverlay::OnDisable() {
    for (const auto& canvas : hidden_)
        if (canvas) canvas->set_enabled(true);
    hidden_.clear();
}

}  // namespace VelkorProject
