/*
 * Forwards settings and queries to the current PhysicsSystem and its world, keeping no state of
 * its own. Settings files take a second path: LoadSettings reads the text and ApplySettings checks
 * all of it before changing the world. Errors inside the parser travel as ContentError and leave
 * as a false result with a message.
 */
#include "platform/physics/Physics.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/core/ContentReader.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace velkor {

using Json = ContentReader::Json;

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
    // This flag lives in the system, while gravity and the layer pairs live in its world.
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
    // A segment of no length has no direction to cast along, so it hits nothing, even inside a
    // collider.
    if (length <= 0.0f) return false;
    // The direction is passed unnormalized and the length separately: from (0,0,0) to (0,3,4)
    // casts along (0,3,4) with a maximum distance of 5.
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
    // Builds the whole overlap list just to test whether it is empty, so it costs as much as
    // OverlapSphere with the same arguments.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores whether two layers collide, the opposite of ignoring, so the flag is
    // inverted here and again in the getter.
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
    // The error_code overload reports failure instead of throwing. A failed existence check also
    // returns false, so it is treated like an absent file.
    if (!std::filesystem::exists(file, ec)) return true;
    std::string text, readError;
    if (!AssetDatabase::ReadText(kSettingsAsset, text, &readError)) {
        if (error) *error = file + ": " + readError;
        return false;
    }
    return ApplySettings(text, file, error);
}

bool Physics::ApplySettings(const std::string& text, const std::string& label, std::string* error) {
    // Parse errors and failed checks below both arrive as ContentError; other exception types pass
    // through to the caller.
    try {
        const ContentReader doc = ContentReader::Parse(text, label);
        const Json& root = doc.root();
        if (!root.is_object()) doc.Fail("", "expected an object of physics settings");

        // Everything is checked before anything is applied, so a broken file changes nothing.
        Vector3 gravity = Physics::gravity();
        // Starting from the current values lets a file leave out a key without resetting that
        // setting.
        bool hitTriggers = Physics::queriesHitTriggers();
        // Pairs only add to those already ignored; applying a file without a pair does not make
        // its layers collide again.
        std::vector<std::pair<int, int>> ignored;
        // Turns a layer given by number or by name into its index. Fail must not return, since the
        // last path gives no value.
        auto layerOf = [&](const Json& v, const std::string& pointer) {
            if (v.is_number()) {
                // Accepts 0 and 31 but rejects 32, keeping the index within the 32 layers a mask
                // can hold.
                std::optional<long long> n = ContentReader::ToInteger(v, 0, 31);
                if (!n) doc.Fail(pointer, "layer " + ContentReader::Show(v) + " out of range (0..31)");
                return static_cast<int>(*n);
            }
            if (v.is_string()) {
                const int layer = LayerMask::NameToLayer(v.get<std::string>());
                // A negative index means no layer has that name, which is why names must be set up
                // before settings are applied.
                if (layer < 0) doc.Fail(pointer, "unknown layer " + ContentReader::Show(v));
                return layer;
            }
            doc.Fail(pointer, "expected a layer name or number, got " + ContentReader::Show(v));
        };
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // The path grows with each level descended, so a message can point at the exact
            // element at fault.
            const std::string at = ContentReader::Child("", key);
            if (key == "gravity") {
                // The array's size is tested before its elements are read; the order of these
                // conditions matters.
                if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                    !v[2].is_number())
                    doc.Fail(at, "expected \"gravity\": [x, y, z]");
                gravity = {doc.Float(v[0], at + "/0", "gravity"), doc.Float(v[1], at + "/1", "gravity"),
                           doc.Float(v[2], at + "/2", "gravity")};
            } else if (key == "queriesHitTriggers") {
                if (!v.is_boolean()) doc.Fail(at, "expected true or false");
                hitTriggers = v.get<bool>();
            } else if (key == "ignoreCollisions") {
                if (!v.is_array())
                    doc.Fail(at, "expected a list of layer pairs [[\"Player\", \"Arrow\"], ...]");
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string pairAt = ContentReader::Child(at, i);
                    if (!v[i].is_array() || v[i].size() != 2)
                        doc.Fail(pairAt, "expected a pair of layers [a, b]");
                    // The two layers may be equal: [3, 3] passes and is applied like any other
                    // pair.
                    const int a = layerOf(v[i][0], pairAt + "/0");
                    const int b = layerOf(v[i][1], pairAt + "/1");
                    ignored.emplace_back(a, b);
                }
            } else {
                // An unknown key rejects the whole file, so a misspelled setting is reported
                // rather than silently ignored.
                doc.Fail(at, "unknown key \"" + key + "\"");
            }
        }
        // Reached only once every key has passed, so a ContentError raised above leaves gravity,
        // the trigger flag and the layer pairs as they were.
        set_gravity(gravity);
        set_queriesHitTriggers(hitTriggers);
        for (auto [a, b] : ignored) IgnoreLayerCollision(a, b, true);
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace velkor
