#include "platform/physics/ColliderMesh.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetCache.h"
#include "platform/core/JsonLocator.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

using physics::TriangleMesh;
using Json = nlohmann::json;

namespace {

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

std::string At(std::string_view text, const std::string& label, const std::string& pointer,
               const std::string& reason) {
    const TextPosition p = JsonLocator::Find(text, pointer);
    return label + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + reason;
}

}  // namespace

std::shared_ptr<const TriangleMesh> ColliderMesh::Parse(std::string_view text, const std::string& label,
                                                        std::string* error) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<const TriangleMesh> {
        if (error) *error = message;
        return nullptr;
    };
    Json doc;
    try {
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        const TextPosition p = JsonLocator::FromOffset(text, e.byte > 0 ? e.byte - 1 : 0);
        return fail(label + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": bad JSON");
    }
    if (!doc.is_object())
        return fail(At(text, label, "", "expected { \"vertices\": [...], \"triangles\": [...] }"));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "vertices" && it.key() != "triangles")
            return fail(At(text, label, "/" + it.key(), "unknown key \"" + it.key() + "\""));
    if (!doc.contains("vertices") || !doc["vertices"].is_array())
        return fail(At(text, label, "/vertices", "expected \"vertices\": [[x, y, z], ...]"));
    if (!doc.contains("triangles") || !doc["triangles"].is_array())
        return fail(At(text, label, "/triangles", "expected \"triangles\": [i0, i1, i2, ...]"));
    auto mesh = std::make_shared<TriangleMesh>();
    const Json& vs = doc["vertices"];
    for (size_t i = 0; i < vs.size(); ++i) {
        const Json& v = vs[i];
        const std::string where = "/vertices/" + std::to_string(i);
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return fail(At(text, label, where, "expected a vertex [x, y, z]"));
        mesh->vertices.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
    const Json& ts = doc["triangles"];
    if (ts.empty() || ts.size() % 3 != 0)
        return fail(At(text, label, "/triangles",
                       "expected three indices per triangle (got " + std::to_string(ts.size()) + ")"));
    for (size_t i = 0; i < ts.size(); ++i) {
        const Json& t = ts[i];
        const std::string where = "/triangles/" + std::to_string(i);
        if (!t.is_number_integer() || t.get<long long>() < 0 ||
            t.get<long long>() >= static_cast<long long>(mesh->vertices.size()))
            return fail(At(text, label, where,
                           "index " + t.dump() + " is not a vertex (" +
                               std::to_string(mesh->vertices.size()) + " vertices)"));
        mesh->indices.push_back(static_cast<uint32_t>(t.get<long long>()));
    }
    return mesh;
}

namespace {

// Reads and parses a mesh file; nullptr (and the message) when it cannot.
std::shared_ptr<const TriangleMesh> ReadMesh(std::string_view name, std::string* error) {
    const std::string file = AssetDatabase::FileOf(name);
    std::string text, readError;
    if (name.empty() || !AssetDatabase::ReadText(name, text, &readError)) {
        if (error)
            *error = name.empty() ? "mesh collider without a mesh"
                                  : file + ": cannot read mesh (" + readError + ")";
        return nullptr;
    }
    return ColliderMesh::Parse(text, file, error);
}

}  // namespace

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
