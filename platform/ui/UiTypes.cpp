/*
 * Registers the UI components with the type registry under the names they are looked up by. Most
 * go through the plain Register; Image and Slider go through a variant that builds the type info
 * itself, lets the class reflect its members, and then swaps the access to one field for calls to
 * the class's getter and setter before handing the info over.
 */
#include "platform/ui/UiTypes.h"

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerDownTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace velkor {

namespace {

// As TypeRegistry::Register, then lets one field be read and written through the class's own
// accessors: files, Instantiate and scripts keep treating it as a field, but a script that writes
// it gets the clamping the C++ setter applies (without notifications).
template <typename C, typename B, typename Get, typename Set>
void RegisterWithGuardedField(const char* name, const char* field, Get get, Set set) {
    // A type already known is left as it is, so registering twice changes nothing.
    if (TypeRegistry::FindByCpp(typeid(C))) return;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(C);
    // Looked up right now, so the base has to be registered before the derived type.
    info->base = TypeRegistry::FindByCpp(typeid(B));
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
    TypeBuilder<C> b(*info);
    C::Reflect(b);
    // Must follow Reflect, which fills the members. A field name that matches none of them changes
    // nothing, and the member keeps its direct access.
    for (TypeInfo::Member& m : info->members) {
        if (m.name != field) continue;
        m.get = [get](const Component& c) { return Json((static_cast<const C&>(c).*get)()); };
        m.set = [set](Component& c, const Json& j, ValueContext& ctx) {
            // The value is read as a float and handed to the setter only once it has been parsed,
            // so this suits float fields only.
            float v = 0.0f;
            ValueTraits<float>::FromJson(j, v, ctx);
            (static_cast<C&>(c).*set)(v);
        };
    }
    TypeRegistry::Add(std::move(info));
}

}  // namespace

// Bases come before the types built on them: Graphic before Image and Text, Selectable before
// Button, Toggle and Slider, Joystick before its two variants. Keep that order when adding a type.
void RegisterUiTypes() {
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Graphic>("Graphic");
    RegisterWithGuardedField<Image, Graphic>("Image", "fillAmount", &Image::fillAmount,
                                             &Image::set_fillAmount);
    TypeRegistry::Register<Text, Graphic>("Text");
    TypeRegistry::Register<Selectable>("Selectable");
    TypeRegistry::Register<Button, Selectable>("Button");
    TypeRegistry::Register<PointerDownTrigger>("PointerDownTrigger");
    TypeRegistry::Register<Toggle, Selectable>("Toggle");
    TypeRegistry::Register<ToggleGroup>("ToggleGroup");
    RegisterWithGuardedField<Slider, Selectable>("Slider", "value", &Slider::value,
                                                 &Slider::SetValueWithoutNotify);
    TypeRegistry::Register<Joystick>("Joystick");
    TypeRegistry::Register<FloatingJoystick, Joystick>("FloatingJoystick");
    TypeRegistry::Register<DynamicJoystick, Joystick>("DynamicJoystick");
}

}  // namespace velkor
