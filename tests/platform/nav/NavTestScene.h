#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace velkor::nav::test {

// Triangle soup for test levels, wound clockwise seen from outside (our meshes' convention) unless
// `flipped` turns every triangle around.
struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> indices;

    // A quad given in order around its face; seen from the front the four points run clockwise.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const auto base = static_cast<std::int32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Upward floor over [x0, x1] x [z0, z1] at height y.
    void Floor(float x0, float z0, float x1, float z1, float y = 0.0f) {
        Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    }

    // A closed box: four sides, a top and (optionally) a bottom, all facing out.
    void Box(Vector3 lo, Vector3 hi, bool bottom = true) {
        const Vector3 p000{lo.x, lo.y, lo.z}, p100{hi.x, lo.y, lo.z}, p010{lo.x, hi.y, lo.z},
            p110{hi.x, hi.y, lo.z};
        const Vector3 p001{lo.x, lo.y, hi.z}, p101{hi.x, lo.y, hi.z}, p011{lo.x, hi.y, hi.z},
            p111{hi.x, hi.y, hi.z};
        Quad(p010, p011, p111, p110);              // top, up
        if (bottom) Quad(p000, p100, p101, p001);  // bottom, down
        Quad(p000, p010, p110, p100);              // -z side
        Quad(p101, p111, p011, p001);              // +z side
        Quad(p001, p011, p010, p000);              // -x side
        Quad(p100, p110, p111, p101);              // +x side
    }

    void Flip() {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    }
};

// The arena of the crowd budget: a 40x40 floor centred on the origin with four 4x4 pillars, 3 high.
inline Geometry Arena() {
    Geometry g;
    g.Floor(-20, -20, 20, 20);
    for (Vector3 c : {Vector3{-8, 0, -8}, Vector3{8, 0, -8}, Vector3{-8, 0, 8}, Vector3{8, 0, 8}})
        g.Box({c.x - 2, 0, c.z - 2}, {c.x + 2, 3, c.z + 2});
    return g;
}

// A 40x40 floor split by a wall from x = -1 to 1, z = -8 to 8, 3 high: going from one side to the other
// at z = 0 means walking around one of its ends.
inline Geometry WallLevel() {
    Geometry g;
    g.Floor(-20, -20, 20, 20);
    g.Box({-1, 0, -8}, {1, 3, 8});
    return g;
}

inline bool InsideWall(Vector3 p, float margin = 0.0f) {
    return p.x > -1 - margin && p.x < 1 + margin && p.z > -8 - margin && p.z < 8 + margin;
}

inline std::shared_ptr<NavMesh> BuildOrFail(const Geometry& g, const NavMeshBuildSettings& s = {}) {
    NavMeshResult r = NavMesh::Build(g.vertices, g.indices, s);
    return r.navMesh;
}

}  // namespace velkor::nav::test
