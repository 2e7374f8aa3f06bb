/*
 * Turns the live canvas hierarchy into a flat list of nodes in draw order and reuses it while
 * nothing it was built from has changed. A query collects the current layers, then CheckObject
 * follows the live hierarchy alongside the records Visit left: a difference leads to Build, a
 * moved box alone to Place, and otherwise the kept nodes are returned as they are. Visit and
 * CheckObject must meet the same objects in the same order and stop at the same points, so a
 * change to one needs its match in the other.
 */
#include "platform/ui/UiLayout.h"

#include <bit>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace velkor {

namespace {

// Bit for bit, so that a NaN someone wrote compares equal to itself and a change of sign of zero
// still counts as a change.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(Vector2 a, Vector2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const RectTransform::Frame& a, const RectTransform::Frame& b) {
    return Same(a.min, b.min) && Same(a.size, b.size) && Same(a.scale, b.scale);
}

Vector2 ScaleXY(const Transform* t) {
    const Vector3 s = t->localScale();
    return {s.x, s.y};
}

}  // namespace

UiLayout& UiLayout::Shared() {
    static UiLayout layout;
    return layout;
}

// The result refers to the cache itself, which a later query may rewrite. moved_ counts only when
// Unchanged returned true; a failed check can leave it set.
const std::vector<UiNode>& UiLayout::Nodes() {
    std::vector<Layer> layers = CurrentLayers();
    if (!Unchanged(layers))
        Build(std::move(layers));
    else if (moved_)
        Place();
    return nodes_;
}

// The start of the next node's graphics is the end of this one's. Nodes with 2, 0 and 1 graphics
// give the starts 0, 2, 2, 3: node 1 gets an empty span, and the extra last entry closes node 2. i
// must be below the node count.
std::span<Graphic* const> UiLayout::GraphicsOf(size_t i) const {
    return {graphics_.data() + firstGraphic_[i], graphics_.data() + firstGraphic_[i + 1]};
}

std::vector<UiLayout::Layer> UiLayout::CurrentLayers() {
    std::vector<Layer> layers;
    for (Canvas* c : UiDrawOrder::Layers()) {
        GameObject* go = c->gameObject();
        Layer l;
        l.canvas = c;
        l.sortingOrder = c->sortingOrder;
        l.scale = c->scaleFactor();
        l.frame = c->isRootCanvas() ? RectTransform::RootFrame(c) : RectTransform::FrameOf(go);
        l.alpha = CanvasGroup::EffectiveAlpha(go);
        l.blocks = CanvasGroup::AllowsRaycasts(go);
        layers.push_back(l);
    }
    return layers;
}

bool UiLayout::Unchanged(const std::vector<Layer>& layers) {
    moved_ = false;
    if (!valid_ || layers.size() != layers_.size()) return false;
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& a = layers[i];
        const Layer& b = layers_[i];
        // A changed layer box means a full build, unlike a moved box inside a layer, because Place
        // leaves the layers' roots alone.
        if (a.canvas != b.canvas || a.sortingOrder != b.sortingOrder || !Same(a.scale, b.scale) ||
            !Same(a.frame, b.frame) || !Same(a.alpha, b.alpha) || a.blocks != b.blocks)
            return false;
    }
    size_t cursor = 0;
    for (const Layer& l : layers)
        if (!CheckObject(l.canvas->gameObject(), true, cursor)) return false;
    // Records left over would belong to objects the live walk did not reach.
    return cursor == records_.size();
}

// Follows the live object in the recorded walk's order; false at the first difference. Recorded
// pointers are only used once the live lists holding them were found unchanged.
bool UiLayout::CheckObject(GameObject* go, bool isLayerRoot, size_t& cursor) {
    if (cursor >= records_.size()) return false;
    Record& r = records_[cursor++];
    if (r.object != go) return false;
    if (!isLayerRoot) {
        if (go->activeSelf() != r.active) return false;
        if (!r.active) return true;
    }
    const auto& components = go->components();
    if (components.size() != r.componentCount) return false;
    for (size_t i = 0; i < components.size(); ++i) {
        // The type is compared besides the address because a new component can be allocated where
        // a destroyed one was.
        const ComponentEntry& e = components_[r.firstComponent + i];
        const Component* c = components[i].get();
        if (c != e.component || typeid(*c) != *e.type) return false;
    }
    if (!isLayerRoot && r.canvas) {
        if (r.canvas->enabled() != r.canvasEnabled || r.canvas->overrideSorting != r.overrideSorting)
            return false;
        // Visit stopped here too, before recording groups, box or children. A canvas that sorts on
        // its own is checked through its own layer, and a disabled one hides everything below it.
        if (!r.canvasEnabled || r.overrideSorting) return true;
    }
    for (size_t i = 0; i < r.groupCount; ++i) {
        const GroupState& g = groups_[r.firstGroup + i];
        if (g.group->enabled() != g.enabled || !Same(g.group->alpha, g.alpha) ||
            g.group->ignoreParentGroups != g.ignoreParentGroups ||
            g.group->blocksRaycasts != g.blocksRaycasts)
            return false;
    }
    // A moved box keeps the order: noted, and placed again once the whole check has passed.
    if (const RectTransform* rt = r.rect) {
        const Vector2 scale = ScaleXY(go->transform());
        if (!Same(rt->anchorMin, r.anchorMin) || !Same(rt->anchorMax, r.anchorMax) ||
            !Same(rt->pivot, r.pivot) || !Same(rt->anchoredPosition, r.anchoredPosition) ||
            !Same(rt->sizeDelta, r.sizeDelta) || !Same(scale, r.localScale)) {
            // The record is updated during the check, so the next query compares with the new
            // values. If a later object fails the check, the half-updated records do no harm:
            // Build clears them all.
            r.anchorMin = rt->anchorMin;
            r.anchorMax = rt->anchorMax;
            r.pivot = rt->pivot;
            r.anchoredPosition = rt->anchoredPosition;
            r.sizeDelta = rt->sizeDelta;
            r.localScale = scale;
            moved_ = true;
        }
    }
    const std::vector<Transform*>& children = go->transform()->children();
    // The count is compared first because std::equal reads as many recorded children as there are
    // live ones. The order matters too: swapped siblings draw differently and fail here.
    if (children.size() != r.childCount ||
        !std::equal(children.begin(), children.end(), children_.begin() + r.firstChild))
        return false;
    for (Transform* child : children)
        if (!CheckObject(child->gameObject(), false, cursor)) return false;
    return true;
}

// Parents come before their children in the records, so each box is placed in its parent's new box.
void UiLayout::Place() {
    ++placeCount_;
    for (const Record& r : records_) {
        // Inactive and hidden objects have no node, and a layer's root has no parent node and
        // keeps the box its layer gave it. An object without a RectTransform takes over its
        // parent's box, moved or not.
        if (r.node < 0 || r.parentNode < 0) continue;
        const RectTransform::Frame& parent = nodes_[static_cast<size_t>(r.parentNode)].frame;
        nodes_[static_cast<size_t>(r.node)].frame = r.rect ? r.rect->PlaceIn(parent) : parent;
    }
}

void UiLayout::Build(std::vector<Layer> layers) {
    ++layoutCount_;
    layers_ = std::move(layers);
    records_.clear();
    components_.clear();
    children_.clear();
    groups_.clear();
    nodes_.clear();
    firstGraphic_.clear();
    graphics_.clear();
    // The layers are walked in the order Unchanged walks them, sharing one run of records. The
    // reference passed down points into layers_, which stays untouched during the walk.
    for (const Layer& l : layers_) Visit(l.canvas->gameObject(), l, -1, l.alpha, l.blocks, true);
    firstGraphic_.push_back(static_cast<std::uint32_t>(graphics_.size()));
    valid_ = true;
}

// alpha and blocks are passed by value, so a canvas group affects its own object and what is below
// it but not the siblings.
void UiLayout::Visit(GameObject* go, const Layer& layer, std::int32_t parentNode, float alpha, bool blocks,
                     bool isLayerRoot) {
    const size_t index = records_.size();
    // Recorded before the early returns, so inactive and hidden objects have a record as well and
    // CheckObject can notice when they are switched on.
    records_.push_back({});
    records_[index].object = go;
    if (!isLayerRoot) {
        records_[index].active = go->activeSelf();
        if (!records_[index].active) return;
    }
    {
        Record& r = records_[index];
        r.firstComponent = static_cast<std::uint32_t>(components_.size());
        for (const auto& owned : go->components()) {
            const Component* c = owned.get();
            components_.push_back({c, &typeid(*c)});
        }
        r.componentCount = static_cast<std::uint32_t>(go->components().size());
        r.canvas = go->GetComponent<Canvas>();
        if (r.canvas) {
            r.canvasEnabled = r.canvas->enabled();
            r.overrideSorting = r.canvas->overrideSorting;
        }
        // Hidden, or a layer of its own.
        if (!isLayerRoot && r.canvas && (!r.canvasEnabled || r.overrideSorting)) return;
        r.firstGroup = static_cast<std::uint32_t>(groups_.size());
        for (const auto& c : go->components()) {
            CanvasGroup* g = ComponentCast<CanvasGroup>(c.get());
            if (!g) continue;
            groups_.push_back({g, g->alpha, g->enabled(), g->ignoreParentGroups, g->blocksRaycasts});
            if (isLayerRoot || !g->enabled()) continue;  // a layer's own groups are in its alpha already
            // With 0.5 coming from above, a group of alpha 0.4 gives 0.2, or 0.4 when it ignores
            // its parents; an alpha of 1.5 counts as 1. Ignoring parents also drops a block on
            // raycasts set above. Several groups on one object apply in component order.
            if (g->ignoreParentGroups) {
                alpha = Mathf::Clamp01(g->alpha);
                blocks = g->blocksRaycasts;
            } else {
                alpha *= Mathf::Clamp01(g->alpha);
                blocks = blocks && g->blocksRaycasts;
            }
        }
        r.groupCount = static_cast<std::uint32_t>(groups_.size()) - r.firstGroup;
        r.rect = go->GetComponent<RectTransform>();
        if (r.rect) {
            r.anchorMin = r.rect->anchorMin;
            r.anchorMax = r.rect->anchorMax;
            r.pivot = r.rect->pivot;
            r.anchoredPosition = r.rect->anchoredPosition;
            r.sizeDelta = r.rect->sizeDelta;
            r.localScale = ScaleXY(go->transform());
        }

        UiNode node;
        node.object = go;
        node.layer = layer.canvas;
        node.sortingOrder = layer.sortingOrder;
        node.scaleFactor = layer.scale;
        node.alpha = alpha;
        node.blocksRaycasts = blocks;
        node.hasRect = r.rect != nullptr;
        if (isLayerRoot) {
            node.frame = layer.frame;
        } else {
            const RectTransform::Frame& parent = nodes_[static_cast<size_t>(parentNode)].frame;
            node.frame = r.rect ? r.rect->PlaceIn(parent) : parent;
        }
        r.node = static_cast<std::int32_t>(nodes_.size());
        r.parentNode = parentNode;
        nodes_.push_back(node);
        // Pushed once per node, just before the node's graphics are added, which keeps
        // firstGraphic_ in step with nodes_.
        firstGraphic_.push_back(static_cast<std::uint32_t>(graphics_.size()));
        for (const auto& c : go->components())
            if (Graphic* g = ComponentCast<Graphic>(c.get())) graphics_.push_back(g);

        const std::vector<Transform*>& children = go->transform()->children();
        // All the children are stored before any is visited, so they form one unbroken run that a
        // first index and a count describe.
        r.firstChild = static_cast<std::uint32_t>(children_.size());
        r.childCount = static_cast<std::uint32_t>(children.size());
        children_.insert(children_.end(), children.begin(), children.end());
    }
    // The records grow below: no reference into them from here on.
    const std::int32_t self = records_[index].node;
    const std::uint32_t first = records_[index].firstChild;
    const std::uint32_t count = records_[index].childCount;
    // Each child is read by index because the visits below append to children_ and may move its
    // storage.
    for (std::uint32_t i = 0; i < count; ++i)
        Visit(children_[first + i]->gameObject(), layer, self, alpha, blocks, false);
}

}  // namespace velkor
