#pragma once
// The laid-out UI of the current runtime in draw order (see UiDrawOrder), kept from one query to the
// next. Pointer moves ask for it many times a frame and the UI rarely changes between two of them,
// so a query first checks that nothing the layout was made from has changed and lays the UI out
// again only when something has:
//
// - the layers (which canvases are layers, their order, scale factor, box and canvas groups above
//   them; this covers the screen size and the player's UI scale);
// - per object below a layer: whether it is active, its component list, its canvas's enabled and
//   overrideSorting, its canvas groups' values, its RectTransform's fields and local scale x/y, and
//   its children.
//
// A box that only moved or changed size (its RectTransform's fields or scale) keeps the draw order:
// the query then places the boxes again in the kept order (placeCount) instead of a new layout.
//
// The check reads only live objects: it follows the live hierarchy and compares it with what was
// recorded, so an object destroyed since the last layout shows up as a changed child list before
// anything recorded about it is used.

#include <cstdint>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/ui/UiDrawOrder.h"

namespace velkor {

class CanvasGroup;
class Graphic;
class Transform;

class UiLayout {
   public:
    // The process's layout cache (its check makes it safe to share between runtimes).
    static UiLayout& Shared();

    // Every visible UI object, back to front, laid out again first if anything changed.
    const std::vector<UiNode>& Nodes();
    // The graphics (in component order) of Nodes()[i], as of the last layout; callers check their
    // enabled and raycastTarget flags themselves.
    [[nodiscard]] std::span<Graphic* const> GraphicsOf(size_t i) const;

    // How many times the UI was laid out (a query that found nothing changed does not count), and
    // how many times the kept order's boxes were placed again after a box moved.
    [[nodiscard]] std::uint64_t layoutCount() const { return layoutCount_; }
    [[nodiscard]] std::uint64_t placeCount() const { return placeCount_; }
    // Forgets the layout: the next query lays the UI out again.
    void Invalidate() { valid_ = false; }

   private:
    struct Layer {
        Canvas* canvas = nullptr;
        int sortingOrder = 0;
        float scale = 1.0f;
        RectTransform::Frame frame;
        float alpha = 1.0f;
        bool blocks = true;
    };
    struct GroupState {
        CanvasGroup* group = nullptr;
        float alpha = 1.0f;
        bool enabled = true;
        bool ignoreParentGroups = false;
        bool blocksRaycasts = true;
    };
    struct ComponentEntry {
        const void* component = nullptr;
        const std::type_info* type = nullptr;
    };
    // What one object contributed to the layout, in walk order.
    struct Record {
        GameObject* object = nullptr;
        bool active = true;
        std::uint32_t firstComponent = 0, componentCount = 0;  // in components_
        std::uint32_t firstChild = 0, childCount = 0;          // in children_
        std::uint32_t firstGroup = 0, groupCount = 0;          // in groups_
        Canvas* canvas = nullptr;
        bool canvasEnabled = false;
        bool overrideSorting = false;
        RectTransform* rect = nullptr;
        std::int32_t node = -1;        // its node in nodes_, -1 when it has none
        std::int32_t parentNode = -1;  // the node whose box it is placed in, -1 for a layer's root
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, localScale;
    };

    [[nodiscard]] static std::vector<Layer> CurrentLayers();
    // True when the kept order still holds; sets moved_ when a box moved in it.
    [[nodiscard]] bool Unchanged(const std::vector<Layer>& layers);
    bool CheckObject(GameObject* go, bool isLayerRoot, size_t& cursor);
    void Place();
    void Build(std::vector<Layer> layers);
    void Visit(GameObject* go, const Layer& layer, std::int32_t parentNode, float alpha, bool blocks,
               bool isLayerRoot);

    bool valid_ = false;
    bool moved_ = false;
    std::uint64_t layoutCount_ = 0;
    std::uint64_t placeCount_ = 0;
    std::vector<Layer> layers_;
    std::vector<Record> records_;
    std::vector<ComponentEntry> components_;
    std::vector<Transform*> children_;
    std::vector<GroupState> groups_;
    std::vector<UiNode> nodes_;
    std::vector<std::uint32_t> firstGraphic_;  // per node, in graphics_; one extra at the end
    std::vector<Graphic*> graphics_;
};

}  // namespace velkor
