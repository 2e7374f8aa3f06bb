/*
 * Holds the registry of component types and answers lookups by name or by C++ type. Descriptions
 * are added once through Add and then handed out as plain pointers that the registry owns. Member
 * and method lookups climb the base links of a description. The helpers at the end use the
 * registry to name components, write references as JSON and redirect pointers when objects are
 * cloned.
 */
#include "platform/core/Reflection.h"

#include <unordered_map>

#include "platform/core/Transform.h"

namespace velkor {

namespace {
// The vector owns the descriptions and both maps only point at them. Each is allocated on its own,
// so growth of the vector leaves those pointers valid.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byCpp;
};
// Created on first use, so types can be registered even during static initialization.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

// The type's own members are searched before its base's, so a derived member hides a base member
// of the same name. The other three lookups work the same way.
const TypeInfo::Member* TypeInfo::FindMember(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->members)
            if (m.name == n) return &m;
    return nullptr;
}

const TypeInfo::Method* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

const TypeInfo::Static* TypeInfo::FindStatic(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& s : t->statics)
            if (s.name == n) return &s;
    return nullptr;
}

const TypeInfo::StaticMethod* TypeInfo::FindStaticMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& s : t->staticMethods)
            if (s.name == n) return &s;
    return nullptr;
}

// Compares addresses, which works because each registered type has a single description. A type
// counts as its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Recursing before the loop puts base fields first: for C derived from B derived from A, the order
// is A, B, C. Properties are left out.
void TypeInfo::ForEachField(const std::function<void(const Member&)>& fn) const {
    if (base) base->ForEachField(fn);
    for (const auto& m : members)
        if (m.isField) fn(m);
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = R();
    // Taken before the move below, which leaves info empty.
    const TypeInfo* raw = info.get();
    // Adding a second type under a name redirects the name to it; the first can still be found by
    // its C++ type.
    r.byName[info->name] = raw;
    r.byCpp[info->cppType] = raw;
    r.types.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& m = R().byName;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByCpp(std::type_index t) {
    auto& m = R().byCpp;
    auto it = m.find(t);
    return it == m.end() ? nullptr : it->second;
}

// Uses the exact run-time type. A class that was not registered gives null even when its base was.
const TypeInfo* TypeRegistry::Of(const Component* c) {
    if (!c) return nullptr;
    return FindByCpp(typeid(*c));
}

// In the order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : R().types) out.push_back(t.get());
    return out;
}

// ---------------------------------------------------------------------------------------------

namespace {
// Transform's members for files and automation; its pose is copied directly by Instantiate.
struct TransformReflection {
    static void Reflect(TypeBuilder<Transform>& t) {
        // Setters run in full on a write, unlike a plain field store. The forward and childCount
        // entries have no setter and are read-only.
        t.Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
            .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
            .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
            .Property("localScale", &Transform::localScale, &Transform::set_localScale)
            .Property("position", &Transform::position, &Transform::set_position)
            .Property("rotation", &Transform::rotation, &Transform::set_rotation)
            .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
            .Property("forward", &Transform::forward)
            .Property("childCount", &Transform::childCount)
            .Method("FaceTowards", &Transform::FaceTowards);
    }
};
}  // namespace

void RegisterCoreTypes() {
    // Makes repeated calls harmless; a second description would otherwise replace the first in
    // both maps.
    if (TypeRegistry::FindByCpp(typeid(Transform))) return;
    // Filled by hand, with create and rebuild left empty, so this description cannot make a
    // Transform by itself.
    auto info = std::make_unique<TypeInfo>();
    info->name = "Transform";
    info->cppType = typeid(Transform);
    info->isInstance = [](const Component* c) { return dynamic_cast<const Transform*>(c) != nullptr; };
    TypeBuilder<Transform> b(*info);
    TransformReflection::Reflect(b);
    // Only fields are copied; Transform has none (Instantiate copies the pose itself).
    TypeRegistry::Add(std::move(info));
}

// Null until RegisterCoreTypes has run.
const TypeInfo* Transform::GetTypeInfo() const {
    return TypeRegistry::FindByCpp(typeid(Transform));
}

// ---------------------------------------------------------------------------------------------

std::string TypeNameOf(const Component* c) {
    const TypeInfo* t = TypeRegistry::Of(c);
    return t ? t->name : std::string("Component");
}

// An object becomes its path and a component adds its type after a colon, as in "path:Transform".
// Templates use their asset path, since they are known by asset and not by place in the hierarchy.
Json ReferenceToJson(const Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o)) {
        if (go->IsTemplate()) return go->AssetPath();
        return go->HierarchyPath();
    }
    if (auto* c = dynamic_cast<const Component*>(o)) {
        const GameObject* go = c->gameObject();
        std::string base = go->IsTemplate() ? go->AssetPath() : go->HierarchyPath();
        return base + ":" + TypeNameOf(c);
    }
    return nullptr;
}

namespace detail {
// A component stands for the object it sits on; anything else gives null.
GameObject* AsGameObject(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

// A target that was cloned is replaced by its clone. One outside the map is returned as it is, so
// a copy keeps pointing at the same outside object as its source.
Object* RemapObject(const Object* o, const CloneMap& map) {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? const_cast<Object*>(o) : it->second;
}
}  // namespace detail

}  // namespace velkor
