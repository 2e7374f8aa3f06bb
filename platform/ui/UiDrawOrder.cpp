#include "platform/ui/UiDrawOrder.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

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

void ApplyGroups(const GameObject* go, float& alpha, bool& blocks) {
    for (const auto& comp : go->components()) {
        const CanvasGroup* g = ComponentCast<CanvasGroup>(comp.get());
        if (!g || !g->enabled()) continue;
        if (g->ignoreParentGroups) {
            alpha = Mathf::Clamp01(g->alpha);
            blocks = g->blocksRaycasts;
        } else {
            alpha *= Mathf::Clamp01(g->alpha);
            blocks = blocks && g->blocksRaycasts;
        }
    }
}

struct Walker {
    const std::function<void(const UiNode&)>& fn;
    Canvas* layer;
    float scale;

    void Visit(GameObject* go, const RectTransform::Frame& parentFrame, float alpha, bool blocks,
               bool isLayerRoot) {
        if (!isLayerRoot) {
            if (!go->activeSelf()) return;
            if (Canvas* c = CanvasOn(go); c && (!c->enabled() || c->overrideSorting))
                return;  // hidden, or a layer of its own
            ApplyGroups(go, alpha, blocks);
        }
        UiNode node;
        node.object = go;
        node.layer = layer;
        node.sortingOrder = layer->sortingOrder;
        node.scaleFactor = scale;
        node.alpha = alpha;
        node.blocksRaycasts = blocks;
        auto* rt = go->GetComponent<RectTransform>();
        node.hasRect = rt != nullptr;
        if (isLayerRoot && layer->isRootCanvas())
            node.frame = RectTransform::RootFrame(layer);
        else if (isLayerRoot)
            node.frame = RectTransform::FrameOf(go);
        else
            node.frame = rt ? rt->PlaceIn(parentFrame) : parentFrame;
        fn(node);
        const RectTransform::Frame frame = node.frame;
        for (Transform* child : std::vector<Transform*>(go->transform()->children()))
            Visit(child->gameObject(), frame, alpha, blocks, false);
    }
};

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
    for (Canvas* layer : Layers()) {
        GameObject* go = layer->gameObject();
        Walker w{fn, layer, layer->scaleFactor()};
        w.Visit(go, {}, CanvasGroup::EffectiveAlpha(go), CanvasGroup::AllowsRaycasts(go), true);
    }
}

}  // namespace velkor
