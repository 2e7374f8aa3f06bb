/*
 * Describes the render types to the type registry, so that scene files, scripts and copies can
 * reach them by name. RegisterRenderTypes registers the core types first, then the render types,
 * with Renderer ahead of its subclasses. RegisterType fills a TypeInfo, lets the type's Reflect
 * add its members and hands it over. Renderer also gets two hand-written material members from
 * RendererMembers, which reads and writes the private fields as a friend.
 */
#include "platform/render/RenderTypes.h"

#include <memory>

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/SpriteRenderer.h"

namespace velkor {

// The two material members keep the own / shared distinction through files, scripts and copies.
struct RendererMembers {
    static void Add(TypeInfo& info) {
        TypeInfo::Member own;
        own.name = "material";
        // Reads what is drawn, so a renderer without its own material reports the shared one, or
        // the default.
        own.get = [](const Component& c) {
            return ValueTraits<Material>::ToJson(static_cast<const Renderer&>(c).drawMaterial());
        };
        own.set = [](Component& c, const Json& j, ValueContext& ctx) {
            auto& r = static_cast<Renderer&>(c);
            // Starting from the drawn material means that whatever FromJson leaves alone keeps its
            // present look. The result is stored as the renderer's own, so later changes to the
            // shared asset no longer show on it.
            Material m = r.drawMaterial();
            ValueTraits<Material>::FromJson(j, m, ctx);
            r.own_ = std::move(m);
        };
        own.copy = [](Component& d, const Component& s, const CloneMap&) {
            // Copies the optional itself: a source without its own material gives a copy without
            // one, which still follows the shared asset. Going through get and set would give
            // every copy its own.
            static_cast<Renderer&>(d).own_ = static_cast<const Renderer&>(s).own_;
        };
        info.members.push_back(std::move(own));

        TypeInfo::Member shared;
        shared.name = "sharedMaterial";
        shared.get = [](const Component& c) {
            return ValueTraits<Material*>::ToJson(static_cast<const Renderer&>(c).shared_);
        };
        shared.set = [](Component& c, const Json& j, ValueContext& ctx) {
            ValueTraits<Material*>::FromJson(j, static_cast<Renderer&>(c).shared_, ctx);
        };
        shared.copy = [](Component& d, const Component& s, const CloneMap&) {
            // Only the pointer is copied, so both renderers keep naming the same asset.
            static_cast<Renderer&>(d).shared_ = static_cast<const Renderer&>(s).shared_;
        };
        info.members.push_back(std::move(shared));
    }
};

namespace {

template <typename C, typename B = void>
void RegisterType(const char* name, bool creatable = true) {
    // Makes a repeated call harmless: a type already known is left as it is.
    if (TypeRegistry::FindByCpp(typeid(C))) return;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(C);
    // Looked up at once, so a base must be registered before the types that name it.
    if constexpr (!std::is_void_v<B>) info->base = TypeRegistry::FindByCpp(typeid(B));
    if constexpr (std::is_base_of_v<Component, C>) {
        // `creatable` is tested at run time, so make_unique<C> is compiled even for Renderer,
        // which therefore has to stay default-constructible and not abstract.
        if (creatable) info->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        info->isInstance = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
    } else {
        info->isInstance = [](const Component*) { return false; };
    }
    TypeBuilder<C> b(*info);
    C::Reflect(b);
    // Has to come before Add, which takes the TypeInfo away.
    if constexpr (std::is_same_v<C, Renderer>) RendererMembers::Add(*info);
    TypeRegistry::Add(std::move(info));
}

}  // namespace

void RegisterRenderTypes() {
    RegisterCoreTypes();
    RegisterType<Camera>("Camera");
    // The base of what draws in the world; only its subclasses go on objects.
    RegisterType<Renderer>("Renderer", false);
    TypeRegistry::Register<MeshRenderer, Renderer>("MeshRenderer");
    TypeRegistry::Register<LineRenderer, Renderer>("LineRenderer");
    TypeRegistry::Register<SpriteRenderer, Renderer>("SpriteRenderer");
    RegisterType<MeshFilter>("MeshFilter");
    RegisterType<Light>("Light");
    RegisterType<ParticleSystem>("ParticleSystem");
    RegisterType<RenderSettings>("RenderSettings");
    RegisterType<SceneLighting>("SceneLighting");
    RegisterType<QualitySettings>("QualitySettings");
}

}  // namespace velkor
