/*
 * Turns the active geometry of a scene into a navigation mesh, or reads a ready-made mesh from an
 * asset. Collect walks the object tree and appends the triangles of each source to two shared
 * arrays, checking and rewinding one source at a time, and BakeScene hands the arrays to
 * NavMesh::Build. The component holds no mesh itself: enabling it registers it with
 * NavigationSystem, which calls BuildMesh when a mesh is first needed and stores the result per
 * scene. BakeToFile also goes through BakeScene but saves the mesh to disk.
 */
#include "platform/nav/NavMeshSurface.h"

#include <cmath>
#include <fstream>
#include <span>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/WalkableGeometry.h"
#include "platform/nav/NavigationSystem.h"

namespace velkor {

namespace {

// Twice the area of a triangle as seen from above, positive when its front faces up.
double UpArea(Vector3 a, Vector3 b, Vector3 c) {
    // This is the y component of (b - a) x (c - a). For a = (0,0,0), b = (0,0,1), c = (1,0,0) it
    // gives 1 * 1 - 0 * 0 = 1, so that order faces up; swapping b and c gives -1.
    return static_cast<double>(b.z - a.z) * (c.x - a.x) - static_cast<double>(b.x - a.x) * (c.z - a.z);
}

// Six times the signed volume the triangle spans with `o`: positive for outward-wound closed solids.
double SignedVolume(Vector3 o, Vector3 a, Vector3 b, Vector3 c) {
    // The result is the dot product of u with v x w. Summed over a closed mesh it does not depend
    // on `o`, provided every triangle of the mesh is measured from the same point.
    const Vector3 u = a - o, v = b - o, w = c - o;
    return static_cast<double>(u.x) * (static_cast<double>(v.y) * w.z - static_cast<double>(v.z) * w.y) +
           static_cast<double>(u.y) * (static_cast<double>(v.z) * w.x - static_cast<double>(v.x) * w.z) +
           static_cast<double>(u.z) * (static_cast<double>(v.x) * w.y - static_cast<double>(v.y) * w.x);
}

// Turns the triangles indices[first..] of one source to our winding. A sheet (a floor, a terrain)
// is judged by its up-facing area; a closed solid, whose top and bottom cancel out, by its volume.
// Sources of walls alone need nothing: no winding makes a wall walkable.
void NormaliseWinding(const std::vector<Vector3>& vertices, std::vector<int>& indices, size_t first) {
    // A source may append nothing at all; without this test indices[first] would read past the
    // end.
    if (indices.size() - first < 3) return;
    // Measuring from a vertex of the source itself keeps the products small when the object stands
    // far from the world origin.
    const Vector3 origin = vertices[static_cast<size_t>(indices[first])];
    double up = 0.0, upAbs = 0.0, volume = 0.0;
    for (size_t i = first; i + 2 < indices.size(); i += 3) {
        const Vector3 a = vertices[static_cast<size_t>(indices[i])];
        const Vector3 b = vertices[static_cast<size_t>(indices[i + 1])];
        const Vector3 c = vertices[static_cast<size_t>(indices[i + 2])];
        const double u = UpArea(a, b, c);
        up += u;
        upAbs += std::fabs(u);
        volume += SignedVolume(origin, a, b, c);
    }
    // Written as a negated test so that a NaN sum also leaves the source as it is.
    if (!(upAbs > 0.0)) return;
    // A floor of two triangles at -1 each has up = -2 against upAbs = 2 and is flipped. A unit
    // cube has up = 2 - 2 = 0 and upAbs = 4, so up is under the threshold of 0.04 and the sign of
    // the volume decides. The 1% margin keeps rounding in a sum that is nearly zero from choosing
    // the side.
    const bool flip = std::fabs(up) > 0.01 * upAbs ? up < 0.0 : volume < 0.0;
    if (!flip) return;
    // The whole source turns together, so its triangles keep their orientation relative to each
    // other.
    for (size_t i = first; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

// An inactive object ends the walk for its whole subtree, whereas an object on a layer outside the
// mask loses only its own components and its children are still visited.
void Collect(const GameObject* go, LayerMask mask, std::vector<Vector3>& vertices,
             std::vector<int>& indices) {
    if (!go->activeSelf()) return;
    if (mask.Contains(go->layer())) {
        for (const auto& c : go->components()) {
            const auto* source = dynamic_cast<const WalkableGeometry*>(c.get());
            if (source == nullptr || !c->enabled()) continue;
            // These sizes mark where the data of this source begins, for the check, the rollback
            // and the rewinding below.
            const size_t firstIndex = indices.size();
            const size_t vertexCount = vertices.size();
            source->AppendWalkableTriangles(vertices, indices);
            // A source that hands back indices outside its own vertices is dropped whole.
            bool valid = (indices.size() - firstIndex) % 3 == 0;
            // Indices are absolute positions in the shared vertex array: if 8 vertices were there
            // and the source adds 4, it must use 8 to 11.
            for (size_t i = firstIndex; valid && i < indices.size(); ++i)
                valid = indices[i] >= static_cast<int>(vertexCount) &&
                        indices[i] < static_cast<int>(vertices.size());
            if (!valid) {
                Debug::LogOnce(LogLevel::Error, "NavMeshSurface: the walkable geometry of " +
                                                    TypeNameOf(c.get()) + " on \"" + go->HierarchyPath() +
                                                    "\" is malformed and left out");
                // Cutting both arrays back to their old sizes leaves the triangles of earlier
                // sources intact.
                indices.resize(firstIndex);
                vertices.resize(vertexCount);
                continue;
            }
            NormaliseWinding(vertices, indices, firstIndex);
        }
    }
    for (const Transform* child : go->transform()->children())
        Collect(child->gameObject(), mask, vertices, indices);
}

// Looks at an object before its children, so a surface on a parent wins over one further down.
NavMeshSurface* FindSurface(const GameObject* go) {
    if (!go->activeSelf()) return nullptr;
    for (const auto& c : go->components())
        if (auto* s = dynamic_cast<NavMeshSurface*>(c.get()); s && s->enabled()) return s;
    for (const Transform* child : go->transform()->children())
        if (NavMeshSurface* s = FindSurface(child->gameObject())) return s;
    return nullptr;
}

nav::NavMeshResult BakeScene(const Scene& scene, const nav::NavMeshBuildSettings& settings, LayerMask mask) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    NavMeshSurface::CollectGeometry(scene, mask, vertices, indices);
    return nav::NavMesh::Build(vertices, std::span<const std::int32_t>(indices.data(), indices.size()),
                               settings);
}

}  // namespace

// Uses Find, so asking neither creates the system nor starts a bake.
bool NavMeshSurface::hasNavMesh() const {
    NavigationSystem* system = NavigationSystem::Find();
    return system != nullptr && system->HasMesh(this);
}

// The lookup goes by scene and may bake on the spot, so the first call can take much longer than
// later ones.
std::shared_ptr<const nav::NavMesh> NavMeshSurface::navMesh() const {
    if (!isActiveAndEnabled() || !Runtime::HasCurrent()) return nullptr;
    return NavigationSystem::Get().MeshOf(gameObject()->scene());
}

// The system rebakes for the surface it has registered for the scene; a second surface that it
// ignored gets false.
bool NavMeshSurface::Bake() {
    if (!isActiveAndEnabled() || !Runtime::HasCurrent()) return false;
    return NavigationSystem::Get().Rebake(this);
}

nav::NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
    nav::NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = maxClimb;
    s.agentMaxSlope = maxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    // CollectGeometry has already wound every source our way.
    s.frontFace = nav::FrontFace::Clockwise;
    return s;
}

// Reports failure through the result alone; NavigationSystem::Prepare is what copies the error to
// lastError and logs it.
nav::NavMeshResult NavMeshSurface::BuildMesh() const {
    if (!bakedAsset.empty()) {
        std::string bytes;
        std::string error;
        if (!AssetDatabase::ReadText(bakedAsset, bytes, &error))
            return {nullptr, "baked mesh \"" + bakedAsset + "\": " + error};
        nav::NavMeshResult r = nav::NavMesh::Load(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!r) r.error = "baked mesh \"" + bakedAsset + "\": " + r.error;
        return r;
    }
    const Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (scene == nullptr) return {nullptr, "the surface is not in a scene"};
    return BakeScene(*scene, BuildSettings(), layerMask);
}

// Appends to both arrays without clearing them.
void NavMeshSurface::CollectGeometry(const Scene& scene, LayerMask mask, std::vector<Vector3>& vertices,
                                     std::vector<int>& indices) {
    for (const GameObject* root : scene.GetRootGameObjects()) Collect(root, mask, vertices, indices);
}

NavMeshSurface* NavMeshSurface::Of(const Scene& scene) {
    for (const GameObject* root : scene.GetRootGameObjects())
        if (NavMeshSurface* s = FindSurface(root)) return s;
    return nullptr;
}

// Calls BakeScene rather than BuildMesh, because BuildMesh would return the mesh from bakedAsset
// when that is set.
bool NavMeshSurface::BakeToFile(const Scene& scene, const std::string& filePath, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = "navigation mesh of scene \"" + scene.name + "\": " + reason;
        return false;
    };
    const NavMeshSurface* surface = Of(scene);
    nav::NavMeshBuildSettings settings;
    // Collect winds sources clockwise with or without a surface, so the default settings must say
    // so too; with a surface, BuildSettings does it.
    settings.frontFace = nav::FrontFace::Clockwise;
    const nav::NavMeshResult r = surface ? BakeScene(scene, surface->BuildSettings(), surface->layerMask)
                                         : BakeScene(scene, settings, LayerMask{-1});
    if (!r) return fail(r.error);
    const std::vector<std::uint8_t> bytes = r.navMesh->Save();
    // Opening clears the old content, so it waits until the bake has succeeded; a failed bake
    // leaves an existing file as it was.
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open skips the write and tests false here too.
    if (!out) return fail("cannot write " + filePath);
    return true;
}

std::string NavMeshSurface::BakeSceneToFile(const std::string& sceneName, const std::string& filePath) {
    const Scene* scene = SceneManager::GetSceneByName(sceneName);
    if (scene == nullptr) return "no loaded scene \"" + sceneName + "\"";
    std::string error;
    return BakeToFile(*scene, filePath, &error) ? std::string() : error;
}

// Only registers the surface; the bake waits, so objects created later in the same load are still
// included.
void NavMeshSurface::OnEnable() {
    NavigationSystem::Get().AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    // Find, unlike Get, does not create a system just to remove a surface from it, and copes with
    // there being no current runtime.
    if (NavigationSystem* system = NavigationSystem::Find()) system->RemoveSurface(this);
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("maxClimb", &NavMeshSurface::maxClimb)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("layerMask", &NavMeshSurface::layerMask)
        .Field("bakedAsset", &NavMeshSurface::bakedAsset)
        .Property("enabled", &NavMeshSurface::enabled, &NavMeshSurface::set_enabled)
        .Property("lastError", &NavMeshSurface::lastError)
        .Property("hasNavMesh", &NavMeshSurface::hasNavMesh)
        .Method("Bake", &NavMeshSurface::Bake)
        .StaticMethod("BakeSceneToFile", &NavMeshSurface::BakeSceneToFile);
}

}  // namespace velkor
