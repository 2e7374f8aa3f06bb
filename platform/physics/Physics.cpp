#include "platform/physics/Physics.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/JsonLocator.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace velkor {

using Json = nlohmann::json;

namespace {
constexpr const char* kSettingsAsset = "config/physics.json";
}

Vector3 Physics::gravity() {
    return PhysicsSystem::Get().World().GetGravity();
}
void Physics::set_gravity(Vector3 g) {
    PhysicsSystem::Get().World().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return PhysicsSystem::Get().queriesHitTriggers;
}
void Physics::set_queriesHitTriggers(bool hit) {
    PhysicsSystem::Get().queriesHitTriggers = hit;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    if (length <= 0.0f) return false;
    return Raycast(start, d, hit, length, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsSystem::Get().World().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsSystem::Get().World().GetLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsSystem::Get().SyncTransforms();
}

bool Physics::LoadSettings(std::string* error) {
    const std::string file = AssetDatabase::FileOf(kSettingsAsset);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::string text, readError;
    if (!AssetDatabase::ReadText(kSettingsAsset, text, &readError)) {
        if (error) *error = file + ": " + readError;
        return false;
    }
    return ApplySettings(text, file, error);
}

bool Physics::ApplySettings(const std::string& text, const std::string& label, std::string* error) {
    auto fail = [&](const std::string& pointer, const std::string& reason) {
        const TextPosition p = JsonLocator::Find(text, pointer);
        if (error)
            *error = label + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + reason;
        return false;
    };
    Json doc;
    try {
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        const TextPosition p = JsonLocator::FromOffset(text, e.byte > 0 ? e.byte - 1 : 0);
        if (error)
            *error = label + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": bad JSON";
        return false;
    }
    if (!doc.is_object()) return fail("", "expected an object of physics settings");

    // Everything is checked before anything is applied, so a broken file changes nothing.
    Vector3 gravity = Physics::gravity();
    bool hitTriggers = Physics::queriesHitTriggers();
    std::vector<std::pair<int, int>> ignored;
    auto layerOf = [&](const Json& v, const std::string& pointer, int& out) {
        if (v.is_number_integer()) {
            out = v.get<int>();
            if (out < 0 || out > 31) return fail(pointer, "layer " + v.dump() + " out of range (0..31)");
            return true;
        }
        if (v.is_string()) {
            out = LayerMask::NameToLayer(v.get<std::string>());
            if (out < 0) return fail(pointer, "unknown layer " + v.dump());
            return true;
        }
        return fail(pointer, "expected a layer name or number, got " + v.dump());
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string key = it.key();
        const Json& v = it.value();
        const std::string at = "/" + key;
        if (key == "gravity") {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                return fail(at, "expected \"gravity\": [x, y, z]");
            gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        } else if (key == "queriesHitTriggers") {
            if (!v.is_boolean()) return fail(at, "expected true or false");
            hitTriggers = v.get<bool>();
        } else if (key == "ignoreCollisions") {
            if (!v.is_array())
                return fail(at, "expected a list of layer pairs [[\"Player\", \"Arrow\"], ...]");
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string pairAt = at + "/" + std::to_string(i);
                if (!v[i].is_array() || v[i].size() != 2)
                    return fail(pairAt, "expected a pair of layers [a, b]");
                int a = 0, b = 0;
                if (!layerOf(v[i][0], pairAt + "/0", a) || !layerOf(v[i][1], pairAt + "/1", b)) return false;
                ignored.emplace_back(a, b);
            }
        } else {
            return fail(at, "unknown key \"" + key + "\"");
        }
    }
    set_gravity(gravity);
    set_queriesHitTriggers(hitTriggers);
    for (auto [a, b] : ignored) IgnoreLayerCollision(a, b, true);
    return true;
}

}  // namespace velkor
