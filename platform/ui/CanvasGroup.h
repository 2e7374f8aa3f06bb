#pragma once
// Transparency and input switches for a whole branch of the UI. Groups nest: alphas multiply,
// interactable and blocksRaycasts hold only when every group above (up to one that ignores its
// parents) allows them. A disabled group has no effect.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace velkor {

class CanvasGroup : public Component {
   public:
    float alpha = 1.0f;          // 0..1, multiplies the colour alpha of everything below
    bool interactable = true;    // false: selectables below ignore clicks (and show disabled)
    bool blocksRaycasts = true;  // false: the pointer passes through everything below
    bool ignoreParentGroups = false;

    // The combined values of the groups on and above an object.
    [[nodiscard]] static float EffectiveAlpha(const GameObject* go);
    [[nodiscard]] static bool AllowsInteraction(const GameObject* go);
    [[nodiscard]] static bool AllowsRaycasts(const GameObject* go);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace velkor
