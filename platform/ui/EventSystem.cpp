/*
 * Queues pointer events as they are reported and turns them into handler calls on UI components
 * once per input step. A raycast over the laid-out nodes gives the topmost object, a walk up its
 * parents finds the one that takes the event, and Execute then calls the matching components on
 * it. A PointerState per pointer id carries the pressed and dragged objects from the down, through
 * the moves, to the release. The object lookups run afresh at several points, because handlers may
 * switch objects off or claim a pointer in between.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <span>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputTap.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiLayout.h"

namespace velkor {

namespace {

bool Implements(Component* c, PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Down:
            return dynamic_cast<IPointerDownHandler*>(c) != nullptr;
        case PointerEventKind::Up:
            return dynamic_cast<IPointerUpHandler*>(c) != nullptr;
        case PointerEventKind::Click:
            return dynamic_cast<IPointerClickHandler*>(c) != nullptr;
        case PointerEventKind::BeginDrag:
            return dynamic_cast<IBeginDragHandler*>(c) != nullptr;
        case PointerEventKind::Drag:
            return dynamic_cast<IDragHandler*>(c) != nullptr;
        case PointerEventKind::EndDrag:
            return dynamic_cast<IEndDragHandler*>(c) != nullptr;
    }
    return false;
}

// A component refuses events once it is scheduled for destruction or inactive, and an
// IPointerFilter can turn down a given pointer, as a held Joystick does with a second finger.
// Refusal makes the lookups carry on to the next component or parent.
bool Handles(Component* c, PointerEventKind kind, const PointerEventData& data) {
    if (!c || c->IsDestroyScheduled() || !c->isActiveAndEnabled() || !Implements(c, kind)) return false;
    if (auto* filter = dynamic_cast<IPointerFilter*>(c)) return filter->AcceptsPointer(kind, data);
    return true;
}

// Call only after Handles returned true for the same kind: the casts are dereferenced without a
// null check.
void Deliver(Component* c, PointerEventKind kind, PointerEventData& data) {
    switch (kind) {
        case PointerEventKind::Down:
            dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(data);
            break;
        case PointerEventKind::Up:
            dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(data);
            break;
        case PointerEventKind::Click:
            dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(data);
            break;
        case PointerEventKind::BeginDrag:
            dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(data);
            break;
        case PointerEventKind::Drag:
            dynamic_cast<IDragHandler*>(c)->OnDrag(data);
            break;
        case PointerEventKind::EndDrag:
            dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(data);
            break;
    }
}

bool HasHandler(const GameObject* go, PointerEventKind kind, const PointerEventData& data) {
    for (const auto& c : go->components())
        if (Handles(c.get(), kind, data)) return true;
    return false;
}

// The object, from `start` up through its parents, that takes this kind of event.
GameObject* HandlerObject(GameObject* start, PointerEventKind kind, const PointerEventData& data) {
    for (GameObject* g = start; g;) {
        // A handler may have switched the start object off since the raycast, for instance before
        // the drag lookup at the end of HandleDown; nothing above it gets the event then.
        if (!g->activeInHierarchy()) return nullptr;
        if (HasHandler(g, kind, data)) return g;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

// Hands the event to every component of the object that takes it. False when none did.
bool Execute(GameObject* go, PointerEventKind kind, PointerEventData& data) {
    if (!go || !go->activeInHierarchy()) return false;
    // The targets are gathered before the first call, so handlers that add or remove components
    // cannot disturb the walk over the list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (Handles(c.get(), kind, data)) targets.emplace_back(c.get());
    bool any = false;
    for (const Ref<Component>& t : targets) {
        // An earlier handler may have switched this one off or destroyed it.
        if (!Handles(t.get(), kind, data)) continue;
        Deliver(t.get(), kind, data);
        any = true;
    }
    return any;
}

}  // namespace

EventSystem& EventSystem::Current() {
    Runtime& rt = Runtime::Current();
    if (auto* es = rt.GetSystem<EventSystem>()) return *es;
    auto created = std::make_unique<EventSystem>();
    EventSystem* raw = created.get();
    rt.AdoptSystem(std::move(created));
    return *raw;
}

void EventSystem::PointerDown(int pointerId, Vector2 p) {
    if (InputTap::Listening())
        InputTap::Report(InputEvent::Of(InputEvent::Kind::PointerDown, pointerId, p.x, p.y));
    queue_.push_back({PointerEventKind::Down, pointerId, p});
}
void EventSystem::PointerMove(int pointerId, Vector2 p) {
    if (InputTap::Listening())
        InputTap::Report(InputEvent::Of(InputEvent::Kind::PointerMove, pointerId, p.x, p.y));
    // A move is queued as Drag whether or not the pointer is pressed; HandleMove decides if it is
    // really a drag.
    queue_.push_back({PointerEventKind::Drag, pointerId, p});
}
void EventSystem::PointerUp(int pointerId, Vector2 p) {
    if (InputTap::Listening())
        InputTap::Report(InputEvent::Of(InputEvent::Kind::PointerUp, pointerId, p.x, p.y));
    queue_.push_back({PointerEventKind::Up, pointerId, p});
}

// Both events land in the queue together, so one input step handles them. They go by position: if
// something else is topmost at that point, it takes the click and the result is still true.
bool EventSystem::ClickCentre(const GameObject* element, int pointerId) {
    if (!element || !element->activeInHierarchy()) return false;
    auto* rt = element->GetComponent<RectTransform>();
    if (!rt) return false;
    const Vector2 c = rt->GetScreenRect().center();
    PointerDown(pointerId, c);
    PointerUp(pointerId, c);
    return true;
}

void EventSystem::InputStep() {
    // Events queued by handlers wait for the next frame.
    std::vector<Queued> batch;
    // Handlers that push events during the loop write to the now empty queue_, not to the vector
    // being walked.
    batch.swap(queue_);
    for (const Queued& q : batch) {
        switch (q.kind) {
            case PointerEventKind::Down:
                HandleDown(q.pointerId, q.position);
                break;
            case PointerEventKind::Up:
                HandleUp(q.pointerId, q.position);
                break;
            default:
                HandleMove(q.pointerId, q.position);
                break;
        }
    }
}

namespace {

// Calls hit(node, graphic) for each raycast target under the point, topmost first (later nodes
// first, and a node's later graphics first); stops when hit returns false.
template <typename Hit>
void ForEachTarget(Vector2 screenPosition, Hit&& hit) {
    UiLayout& layout = UiLayout::Shared();
    const std::vector<UiNode>& nodes = layout.Nodes();
    // Later nodes lie on top, so the walk counts down. The decrement inside the test suits an
    // unsigned index: 3 nodes are visited as 2, 1, 0.
    for (size_t i = nodes.size(); i-- > 0;) {
        const UiNode& node = nodes[i];
        if (!node.blocksRaycasts || !node.hasRect) continue;
        const std::span<Graphic* const> graphics = layout.GraphicsOf(i);
        bool inside = false;
        bool tested = false;
        for (size_t k = graphics.size(); k-- > 0;) {
            Graphic* g = graphics[k];
            if (!g->enabled() || !g->raycastTarget || g->IsDestroyScheduled()) continue;
            // The box belongs to the node, so one test serves all its graphics, and it is skipped
            // when none of them can be hit.
            if (!tested) {
                inside = node.ScreenRect().Contains(screenPosition);
                tested = true;
            }
            if (!inside) break;
            if (!hit(node, g)) return;
        }
    }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> hits;
    ForEachTarget(screenPosition, [&](const UiNode& node, Graphic* g) {
        hits.push_back({node.object, g, node.sortingOrder});
        return true;
    });
    return hits;
}

GameObject* EventSystem::ObjectAt(Vector2 screenPosition) const {
    GameObject* top = nullptr;
    ForEachTarget(screenPosition, [&](const UiNode& node, Graphic*) {
        top = node.object;
        return false;
    });
    return top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && ObjectAt(it->second.data.position) != nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

bool EventSystem::GetPointerPosition(int pointerId, Vector2& position) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    position = it->second.data.position;
    return true;
}

void EventSystem::HandleDown(int pointerId, Vector2 position) {
    PointerState& st = pointers_[pointerId];
    if (st.pressed) Release(st);  // a second down without an up ends the first press where it is
    PointerEventData& d = st.data;
    // Starting from fresh data keeps a flag changed by a handler in an earlier press, such as
    // useDragThreshold, from leaking into this one.
    d = PointerEventData{};
    d.pointerId = pointerId;
    d.position = position;
    d.pressPosition = position;
    GameObject* hit = ObjectAt(position);
    d.pointerEnter = hit;
    d.rawPointerPress = hit;
    // An object that takes Down gets it now. Without one, the nearest click handler is only
    // recorded as the press, so that Release can match it.
    GameObject* press = HandlerObject(hit, PointerEventKind::Down, d);
    if (press)
        Execute(press, PointerEventKind::Down, d);
    else
        press = HandlerObject(hit, PointerEventKind::Click, d);
    d.pointerPress = press;
    st.pressed = true;
    st.eligibleForClick = true;
    // Looked up after the down handlers ran: a stick takes the drags of the pointer it just took.
    d.pointerDrag = HandlerObject(hit, PointerEventKind::Drag, d);
}

void EventSystem::HandleMove(int pointerId, Vector2 position) {
    // Creates the state on the first move of an unknown pointer, so a hovering mouse has a
    // position before any press.
    PointerState& st = pointers_[pointerId];
    PointerEventData& d = st.data;
    d.pointerId = pointerId;
    d.delta = position - d.position;
    d.position = position;
    d.pointerEnter = ObjectAt(position);
    if (!st.pressed || !d.pointerDrag) return;
    if (!d.dragging) {
        // Measured from the press point, so slow movement adds up. With a threshold of 10, a press
        // at (100, 100) becomes a drag at (106, 108), exactly 10 away, but not at (105, 105).
        const bool beyond = Vector2::Distance(position, d.pressPosition) >= pixelDragThreshold;
        if (d.useDragThreshold && !beyond) return;
        // A drag taken by another object than the pressed one ends that press without a click.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            // Up goes out while pointerPress still names the object; clearing it afterwards keeps
            // Release from sending a second Up.
            Execute(d.pointerPress.get(), PointerEventKind::Up, d);
            st.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        d.dragging = true;
        Execute(d.pointerDrag.get(), PointerEventKind::BeginDrag, d);
    }
    Execute(d.pointerDrag.get(), PointerEventKind::Drag, d);
}

void EventSystem::HandleUp(int pointerId, Vector2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.pressed) {
        if (pointerId != kMousePointerId) {
            if (it != pointers_.end()) pointers_.erase(it);
        } else {
            HandleMove(pointerId, position);
        }
        return;
    }
    // The last stretch of movement is handled before the release, and may itself start a drag that
    // cancels the click.
    if (position != it->second.data.position) HandleMove(pointerId, position);
    Release(pointers_[pointerId]);
    if (pointerId != kMousePointerId) pointers_.erase(pointerId);
}

void EventSystem::Release(PointerState& st) {
    PointerEventData& d = st.data;
    d.delta = {};
    d.pointerEnter = ObjectAt(d.position);
    GameObject* pressed = d.pointerPress.get();
    if (pressed) Execute(pressed, PointerEventKind::Up, d);
    GameObject* clickTarget = HandlerObject(d.pointerEnter.get(), PointerEventKind::Click, d);
    // The click needs the release to resolve to the pressed object. pointerPress is read again
    // because the Up handlers received the data by reference and may have changed it.
    if (pressed && st.eligibleForClick && d.pointerPress.get() == clickTarget)
        Execute(clickTarget, PointerEventKind::Click, d);
    if (d.dragging && d.pointerDrag) Execute(d.pointerDrag.get(), PointerEventKind::EndDrag, d);
    // The mouse's state outlives the release, so the press fields are cleared here while the
    // position stays for later queries.
    st.pressed = false;
    st.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace velkor
