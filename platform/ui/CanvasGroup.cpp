/*
 * Combines the enabled groups on an object and its ancestors into one alpha or one yes/no answer.
 * The three queries share a single upward walk and differ only in how they fold each group in.
 * They start from 1 or true, so an object with no groups is opaque and takes input.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace velkor {

namespace {
// Calls fn for each enabled group from the object up, stopping after one that ignores its parents.
template <typename F>
void ForEachGroup(const GameObject* go, F&& fn) {
    for (const GameObject* g = go; g;) {
        for (const auto& c : g->components()) {
            const CanvasGroup* group = ComponentCast<CanvasGroup>(c.get());
            if (!group || !group->enabled()) continue;
            fn(*group);
            // Tested after fn, so the ignoring group itself still counts; groups listed after it
            // on the same object are skipped too.
            if (group->ignoreParentGroups) return;
        }
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    // Each alpha is clamped before multiplying, so a group set to 2 cannot brighten a 0.5 group
    // below it.
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace velkor
