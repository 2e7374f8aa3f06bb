/*
 * Finds a UI element for a driver outside the game: the target text is resolved to an object, the
 * object to its RectTransform, and the centre of that rectangle goes into a JSON reply. If a
 * Joystick is involved, the same reply gains the gesture that would make it read (h, v). A failure
 * on the way is caught here and becomes an error reply.
 */
#include "platform/automation/ElementLocator.h"

#include <exception>
#include <string>

#include "platform/automation/Target.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace velkor {

namespace {

Json Point(Vector2 p) {
    return Json::array({p.x, p.y});
}

}  // namespace

Json ElementLocator::Locate(std::string_view target, float h, float v) {
    try {
        Object* o = Target::ResolveObject(target);
        GameObject* go = detail::AsGameObject(o);
        auto* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rect) throw ValueError("\"" + std::string(target) + "\" is not a UI element");
        Json out{{"shown", go->activeInHierarchy()}, {"centre", Point(rect->GetScreenRect().center())}};
        // The target may name the stick component itself or the object carrying it, so the cast
        // comes before the lookup. go is not null here: a null one leaves rect null, which has
        // already thrown.
        auto* stick = dynamic_cast<Joystick*>(o);
        if (!stick) stick = go->GetComponent<Joystick>();
        if (stick) {
            const StickGesture g = stick->GestureFor(Vector2{h, v});
            out["press"] = Point(g.press);
            out["hold"] = Point(g.hold);
            out["value"] = Json::array({stick->Horizontal(), stick->Vertical()});
            out["pointer"] = stick->pointerId();
        }
        return out;
    } catch (const std::exception& e) {
        return Json{{"error", e.what()}};
    }
}

}  // namespace velkor
