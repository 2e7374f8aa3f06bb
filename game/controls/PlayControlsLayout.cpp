/*
 * Resizes the play controls and mirrors them for left-handed play, from two saved settings. Save
 * raises a version number, and Update applies the layout again when that differs from the version
 * last applied. Each pass first collects the controls, then places them from the placement
 * recorded when each was first seen, never from the current one, so passes do not add up.
 */
#include "game/controls/PlayControlsLayout.h"

#include <algorithm>

#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/ShieldItem.h"
#include "game/controls/AttackJoystick.h"
#include "game/controls/DiveButton.h"
#include "game/controls/MovementJoystick.h"
#include "game/controls/PowerAttackJoystick.h"
#include "game/controls/TripleAttackJoystick.h"
#include "game/progression/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace VelkorProject {

using velkor::RectTransform;
using velkor::Vector2;

PlayControlsLayout::Settings PlayControlsLayout::Load() {
    Settings s;
    // Clamped on reading as well as in Save, so a stored number outside the range still gives a
    // size within it.
    s.sizePercent = std::clamp(SavedKeys::ControlSize.GetInt(), kMinSize, kMaxSize);
    s.leftHanded = SavedKeys::LeftHanded.GetInt() != 0;
    return s;
}

void PlayControlsLayout::Save(Settings s) {
    SavedKeys::ControlSize.SetInt(std::clamp(s.sizePercent, kMinSize, kMaxSize));
    SavedKeys::LeftHanded.SetInt(s.leftHanded ? 1 : 0);
    ++version_;
}

void PlayControlsLayout::Reflect(velkor::TypeBuilder<PlayControlsLayout>& t) {
    t.Method("Apply", &PlayControlsLayout::Apply);
}

void PlayControlsLayout::Start() {
    Apply();
}

void PlayControlsLayout::Update() {
    if (appliedVersion_ != version_) Apply();
}

void PlayControlsLayout::Apply() {
    appliedVersion_ = version_;
    Collect();
    Place(Load());
}

void PlayControlsLayout::Collect() {
    std::vector<RectTransform*> found;
    auto add = [&found](velkor::Component* c) {
        if (!c) return;
        // One object can be found through several components; listed twice, it would be recorded
        // twice.
        if (auto* r = c->GetComponent<RectTransform>();
            r && std::find(found.begin(), found.end(), r) == found.end())
            found.push_back(r);
    };
    auto addAll = [&add](auto list) {
        for (auto* c : list) add(c);
    };
    addAll(velkor::FindObjectsOfType<MovementJoystick>(true));
    addAll(velkor::FindObjectsOfType<AttackJoystick>(true));
    addAll(velkor::FindObjectsOfType<TripleAttackJoystick>(true));
    addAll(velkor::FindObjectsOfType<PowerAttackJoystick>(true));
    addAll(velkor::FindObjectsOfType<DiveButton>(true));
    addAll(velkor::FindObjectsOfType<HealthItem>(true));
    addAll(velkor::FindObjectsOfType<ShieldItem>(true));
    addAll(velkor::FindObjectsOfType<BrahmastraItem>(true));
    // The boost switch has no class of its own to search for, so it is known by the method its
    // toggle calls.
    for (velkor::Toggle* t : velkor::FindObjectsOfType<velkor::Toggle>(true))
        for (const velkor::PersistentCall& c : t->onValueChanged.persistentCalls)
            if (c.method == "SetSpeedBoost") add(t);

    // The parts of the buttons (not of the sticks, which place their own base and knob).
    std::vector<RectTransform*> parts;
    for (RectTransform* r : found) {
        if (r->GetComponent<velkor::Joystick>()) continue;
        for (RectTransform* part : r->GetComponentsInChildren<RectTransform>(true))
            if (part != r && std::find(found.begin(), found.end(), part) == found.end())
                parts.push_back(part);
    }

    // Keep what is known (its authored placement), add what is new, drop what is gone.
    std::vector<Placed> next;
    // A known control keeps its first record. Reading it afresh would take an already altered
    // placement as the authored one: at a size of 0.9, a scale of 1 would become 0.9, then 0.81.
    auto keep = [this, &next](RectTransform* r, bool part) {
        auto known = std::find_if(controls_.begin(), controls_.end(),
                                  [r](const Placed& p) { return p.rect.get() == r; });
        if (known != controls_.end()) {
            next.push_back(*known);
            return;
        }
        next.push_back({velkor::Ref<RectTransform>(r), r->anchorMin, r->anchorMax, r->pivot,
                        r->anchoredPosition, r->transform()->localScale(), part});
    };
    for (RectTransform* r : found) keep(r, false);
    for (RectTransform* r : parts) keep(r, true);
    controls_ = std::move(next);
}

void PlayControlsLayout::Place(const Settings& s) {
    const float size = static_cast<float>(s.sizePercent) / 100.0f;
    for (const Placed& p : controls_) {
        RectTransform* r = p.rect.get();
        if (!r) continue;
        // The authored placement is restored first, which is also what undoes the mirroring when
        // left-handed play is switched off.
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->anchoredPosition = p.anchoredPosition;
        if (s.leftHanded) {
            // The mirror image across the parent's vertical middle line.
            r->anchorMin.x = 1.0f - p.anchorMax.x;
            // Each anchor comes from the opposite authored one, keeping min at or below max: 0.7
            // and 0.9 become 0.1 and 0.3.
            r->anchorMax.x = 1.0f - p.anchorMin.x;
            r->pivot.x = 1.0f - p.pivot.x;
            // Flipped together with the pivot to keep the distance from the edge: anchor 1, pivot
            // 1, x -50 becomes anchor 0, pivot 0, x 50.
            r->anchoredPosition.x = -p.anchoredPosition.x;
        }
        // Parts are mirrored inside their button but not scaled, since they inherit its scale and
        // would otherwise get the size twice.
        if (!p.part) r->transform()->set_localScale({p.scale.x * size, p.scale.y * size, p.scale.z});
    }
}

}  // namespace VelkorProject
