#include "platform/ui/UiDrawOrder.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiLayout.h"

namespace velkor {

namespace {

Canvas* CanvasOn(const GameObject* go) {
    return go->GetComponent<Canvas>();
}

// A disabled canvas on or above the object hides it.
bool HiddenByCanvas(const GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent()) {
        if (Canvas* c = CanvasOn(t->gameObject()); c && !c->enabled()) return true;
    }
    return false;
}

bool IsLayer(const Canvas* c) {
    return c->enabled() && (c->overrideSorting || c->isRootCanvas());
}

}  // namespace

std::vector<Canvas*> UiDrawOrder::Layers() {
    std::vector<Canvas*> layers;
    for (Canvas* c : Runtime::Current().FindObjectsOfType<Canvas>())
        if (IsLayer(c) && !HiddenByCanvas(c->gameObject())) layers.push_back(c);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return layers;
}

void UiDrawOrder::ForEach(const std::function<void(const UiNode&)>& fn) {
    // A callback that asks for the draw order again gets a layout of its own: the shared one may be
    // laid out anew by that call while this loop still reads it.
    static int depth = 0;
    if (depth > 0) {
        UiLayout nested;
        for (const UiNode& node : nested.Nodes()) fn(node);
        return;
    }
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    for (const UiNode& node : UiLayout::Shared().Nodes()) fn(node);
}

}  // namespace velkor
