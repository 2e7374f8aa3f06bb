#pragma once
// The game's view of the physics world of the current runtime: settings, ray casts and overlaps.
//
// Queries see the world as of the last fixed step, plus every collider enabled since (its body is built
// on demand at its transform's current pose). Objects moved through their transform since the last
// step are seen where they were; call SyncTransforms() first to see them where they are now.
//
// Layer masks are bit masks over the 32 layers (1 << layer); LayerMask values pass as mask.value.
// Raycasts default to every layer but "Ignore Raycast" (layer 2), overlaps to every layer.

#include <limits>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace velkor {

class Collider;

class Physics {
   public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Default (0, -9.81, 0).
    [[nodiscard]] static Vector3 gravity();
    static void set_gravity(Vector3 g);
    // What QueryTriggerInteraction::UseGlobal means; default true.
    [[nodiscard]] static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool hit);

    // The nearest collider the ray crosses within maxDistance. A ray starting inside a box, sphere or
    // capsule does not report that collider. A zero direction hits nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order their shapes were made.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether colliders on layers a and b ignore each other (no contacts, no triggers). Symmetric.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes every transform moved by game code into the world now (the fixed step does it anyway).
    static void SyncTransforms();

    // Reads assets/config/physics.json when it exists (format in docs/physics.md) into the current
    // runtime's world; call after the layer names are known. Absent file: true, nothing changes.
    // Broken file: false, and `error` gets "file:line:column: reason".
    static bool LoadSettings(std::string* error = nullptr);
    // Applies the text of such a file (`label` names it in messages).
    static bool ApplySettings(const std::string& text, const std::string& label,
                              std::string* error = nullptr);
};

}  // namespace velkor
