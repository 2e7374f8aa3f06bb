/*
 * Supplies collision meshes by name. Get answers three built-in names from meshes made once and
 * sends other names through the asset cache, whose loader reads the file and hands the text to
 * Parse. Content errors end as a null mesh with a message in the caller's optional error string.
 * Meshes are shared as const, so several colliders can hold the same one.
 */
#include "platform/physics/ColliderMesh.h"

#include <optional>

#include "platform/core/AssetCache.h"
#include "platform/core/ContentReader.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

using physics::TriangleMesh;
using Json = ContentReader::Json;

namespace {

// A unit cube around the origin. Bits 0, 1 and 2 of a corner's number pick the positive side in x,
// y and z, so corner 5 is (0.5, -0.5, 0.5).
std::shared_ptr<const TriangleMesh> MakeCube() {
    auto m = std::make_shared<TriangleMesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    static constexpr uint32_t kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                              {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    for (const auto& f : kFaces)
        for (uint32_t k : {f[0], f[1], f[2], f[0], f[2], f[3]}) m->indices.push_back(k);
    return m;
}

// The plane is 10 by 10 in xz, the quad 1 by 1 in xy. Both list their corners in the same turn, so
// one index list serves; with the cube's winding the plane faces +y and the quad -z.
std::shared_ptr<const TriangleMesh> MakeQuad(bool plane) {
    auto m = std::make_shared<TriangleMesh>();
    if (plane) {
        m->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    } else {
        m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    }
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

}  // namespace

// Relies on Fail throwing: the lines after each check use the value without testing it again. Only
// ContentError is caught here; other exceptions reach the caller.
std::shared_ptr<const TriangleMesh> ColliderMesh::Parse(std::string_view text, const std::string& label,
                                                        std::string* error) {
    try {
        const ContentReader doc = ContentReader::Parse(text, label);
        const Json& root = doc.root();
        if (!root.is_object()) doc.Fail("", "expected { \"vertices\": [...], \"triangles\": [...] }");
        // Unknown keys are refused, so a misspelled one is reported by name instead of being
        // ignored.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "vertices" && it.key() != "triangles")
                doc.Fail(ContentReader::Child("", it.key()), "unknown key \"" + it.key() + "\"");
        const Json* vs = ContentReader::Member(root, "vertices");
        if (!vs || !vs->is_array()) doc.Fail("/vertices", "expected \"vertices\": [[x, y, z], ...]");
        const Json* ts = ContentReader::Member(root, "triangles");
        if (!ts || !ts->is_array()) doc.Fail("/triangles", "expected \"triangles\": [i0, i1, i2, ...]");
        auto mesh = std::make_shared<TriangleMesh>();
        for (size_t i = 0; i < vs->size(); ++i) {
            const Json& v = (*vs)[i];
            const std::string where = ContentReader::Child("/vertices", i);
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                doc.Fail(where, "expected a vertex [x, y, z]");
            mesh->vertices.push_back({doc.Float(v[0], where + "/0", "vertex"),
                                      doc.Float(v[1], where + "/1", "vertex"),
                                      doc.Float(v[2], where + "/2", "vertex")});
        }
        if (ts->empty() || ts->size() % 3 != 0)
            doc.Fail("/triangles",
                     "expected three indices per triangle (got " + std::to_string(ts->size()) + ")");
        // Highest valid index: 3 for four vertices. With no vertices it is -1, which leaves no
        // valid index. The signed type is what allows that -1.
        const auto last = static_cast<long long>(mesh->vertices.size()) - 1;
        for (size_t i = 0; i < ts->size(); ++i) {
            const Json& t = (*ts)[i];
            std::optional<long long> index = ContentReader::ToInteger(t, 0, last);
            if (!index)
                doc.Fail(ContentReader::Child("/triangles", i),
                         "index " + ContentReader::Show(t) + " is not a vertex (" +
                             std::to_string(mesh->vertices.size()) + " vertices)");
            mesh->indices.push_back(static_cast<uint32_t>(*index));
        }
        return mesh;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

namespace {

// Reads and parses a mesh file; nullptr (and the message) when it cannot.
std::shared_ptr<const TriangleMesh> ReadMesh(std::string_view name, std::string* error) {
    const std::string file = AssetDatabase::FileOf(name);
    std::string text, readError;
    // The empty name is tested first, so no read is tried for it and it gets its own message.
    if (name.empty() || !AssetDatabase::ReadText(name, text, &readError)) {
        if (error)
            *error = name.empty() ? "mesh collider without a mesh"
                                  : file + ": cannot read mesh (" + readError + ")";
        return nullptr;
    }
    return ColliderMesh::Parse(text, file, error);
}

}  // namespace

// Built-in names win over files of the same name and never touch error. For other names error is
// written only inside the loader, so a lookup that does not run it leaves the string as it was.
std::shared_ptr<const TriangleMesh> ColliderMesh::Get(std::string_view name, std::string* error) {
    static const auto cube = MakeCube();
    static const auto plane = MakeQuad(true);
    static const auto quad = MakeQuad(false);
    if (name == "cube") return cube;
    if (name == "plane") return plane;
    if (name == "quad") return quad;
    return AssetCache::Get<std::shared_ptr<const TriangleMesh>>(name, [&] { return ReadMesh(name, error); });
}

}  // namespace velkor
