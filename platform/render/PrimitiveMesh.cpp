/*
 * Builds the vertex and index lists of the primitive shapes, keeping no state between calls. Round
 * shapes describe their profile as rings and hand it to Revolve, which spins it about y; flat caps
 * come from Disc, box and grid faces from Quad. Vertices go in through Add and triangles through
 * Triangle, so unit normals and winding are each settled in one place. A triangle's vertices must
 * be added first, because Triangle reads their positions and normals to choose the winding.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace velkor {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 12;     // pole to pole on a sphere

std::uint32_t Add(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n.normalized(), uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle, turned so that it faces the way its vertices' normals point: in a left-handed
// frame a triangle is counter-clockwise to a viewer when the cross product of its edges points away
// from that viewer.
void Triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 pa = m.vertices[a].position;
    const Vector3 faceCross = Vector3::Cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    const Vector3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // On the cube's +x face the first triangle has edges (0,1,0) and (0,1,1), whose cross product
    // is (1,0,0); its dot with the summed normals (3,0,0) is 3, so b and c are exchanged. Callers
    // can therefore pass corners in either direction, provided the normals are right.
    if (Vector3::Dot(faceCross, n) > 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the perimeter, in either direction: both triangles share the diagonal
// a-c, so b and d have to lie on opposite sides of it.
void Quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
}

MeshData Cube() {
    MeshData m;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets its own four vertices, 24 in all, because a corner shared by three faces
    // would need three different normals.
    for (const Vector3& n : axes) {
        // Two axes spanning the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        const std::uint32_t i0 = Add(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
        const std::uint32_t i1 = Add(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
        const std::uint32_t i2 = Add(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
        const std::uint32_t i3 = Add(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
        Quad(m, i0, i1, i2, i3);
    }
    return m;
}

// A surface of revolution about y: rings of (radius, y, normal in the xz-radial / y plane).
struct Ring {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

void Revolve(MeshData& m, const std::vector<Ring>& rings) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        // One vertex more than there are segments: the last lies where the first does, up to
        // rounding, but has u = 1 instead of 0. Sharing a single vertex would squeeze the whole
        // texture backwards into the last segment.
        for (int s = 0; s <= kSegments; ++s) {
            const float a = static_cast<float>(s) / kSegments * 2.0f * Mathf::PI;
            const float ca = std::cos(a), sa = std::sin(a);
            const Ring& ring = rings[r];
            Add(m, {ring.radius * ca, ring.y, ring.radius * sa},
                {ring.normalRadial * ca, ring.normalY, ring.normalRadial * sa},
                {static_cast<float>(s) / kSegments,
                 static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
        }
    }
    const std::uint32_t stride = kSegments + 1;
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            // Offsetting by first lets the surface be appended to a mesh that already has
            // vertices. With first = 0, r = 1 and s = 2, a is 27 and b, the same angle on the next
            // ring, is 52.
            const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + s;
            const std::uint32_t b = a + stride;
            // Rings of zero radius (poles, apex) give degenerate triangles; drop them.
            if (rings[r].radius > 0.0f) Triangle(m, a, a + 1, b + 1);
            if (rings[r + 1].radius > 0.0f) Triangle(m, a, b + 1, b);
        }
    }
}

// The rim has its own vertices, so a cap keeps its vertical normal and the edge to the side stays
// sharp. The sign of normalY also decides which way the triangles face, through Triangle.
void Disc(MeshData& m, float y, float radius, float normalY) {
    const std::uint32_t centre = Add(m, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float a = static_cast<float>(s) / kSegments * 2.0f * Mathf::PI;
        Add(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, normalY, 0},
            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s)
        Triangle(m, centre, first + s, first + s + 1);
}

// Half a sphere's rings, from the equator (offset by yShift) to a pole (up = +1 or -1).
void HemisphereRings(std::vector<Ring>& rings, float radius, float yShift, float up, bool includeEquator) {
    for (int r = includeEquator ? 0 : 1; r <= kRings / 2; ++r) {
        const float phi = static_cast<float>(r) / static_cast<float>(kRings / 2) * 0.5f * Mathf::PI;
        const float c = std::cos(phi), s = std::sin(phi);
        // The pole's radius is set to exactly 0 because Revolve tests for it, and a rounded cosine
        // may miss zero. For the capsule's top (radius 0.5, yShift 0.5), r = 3 is 45 degrees and
        // gives radius and height of about 0.354 and 0.854; r = 6 gives 0 and 1.
        rings.push_back({r == kRings / 2 ? 0.0f : radius * c, yShift + up * radius * s, c, up * s});
    }
}

MeshData Sphere() {
    std::vector<Ring> rings;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = static_cast<float>(r) / kRings * Mathf::PI;  // 0 at the bottom pole
        const float ny = -std::cos(phi), nr = std::sin(phi);
        rings.push_back({(r == 0 || r == kRings) ? 0.0f : 0.5f * nr, 0.5f * ny, nr, ny});
    }
    MeshData m;
    Revolve(m, rings);
    return m;
}

MeshData Capsule() {
    constexpr float kRadius = 0.5f;
    constexpr float kHalfBody = 0.5f;  // 2 tall in all
    std::vector<Ring> bottom;
    HemisphereRings(bottom, kRadius, -kHalfBody, -1.0f, true);
    // The bottom rings come out equator first, so they are reversed to run from pole to equator.
    // Revolve joins neighbouring rings, and the two equators at y = -0.5 and 0.5 then meet in the
    // list and form the straight body.
    std::vector<Ring> rings(bottom.rbegin(), bottom.rend());
    std::vector<Ring> top;
    HemisphereRings(top, kRadius, kHalfBody, 1.0f, true);
    rings.insert(rings.end(), top.begin(), top.end());
    MeshData m;
    Revolve(m, rings);
    return m;
}

MeshData Cylinder() {
    MeshData m;
    Revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
    Disc(m, 1.0f, 0.5f, 1.0f);
    Disc(m, -1.0f, 0.5f, -1.0f);
    return m;
}

MeshData Cone() {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const Vector3 n = Vector3{1.0f, 0.5f, 0.0f}.normalized();
    MeshData m;
    // The apex is a ring of 25 coincident vertices rather than one, so each keeps the normal of
    // its own angle. Only one triangle per segment survives there.
    Revolve(m, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}});
    Disc(m, -0.5f, 0.5f, -1.0f);
    return m;
}

MeshData Plane() {
    constexpr int kCells = 10;  // a grid, so per-vertex fog and lighting have points to work with
    MeshData m;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            Add(m, {static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
    for (std::uint32_t z = 0; z < kCells; ++z)
        for (std::uint32_t x = 0; x < kCells; ++x) {
            // Rows are 11 vertices long. For x = 0, z = 1, a is 11 and the cell's corners are 11,
            // 12, 23 and 22.
            const std::uint32_t a = z * (kCells + 1) + x;
            Quad(m, a, a + 1, a + kCells + 2, a + kCells + 1);
        }
    return m;
}

MeshData QuadMesh() {
    MeshData m;
    const Vector3 n{0, 0, -1};
    const std::uint32_t a = Add(m, {-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t b = Add(m, {0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t c = Add(m, {0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t d = Add(m, {-0.5f, 0.5f, 0}, n, {0, 1});
    Quad(m, a, b, c, d);
    return m;
}

}  // namespace

MeshData PrimitiveMesh::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Cone:
            return Cone();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Quad:
            return QuadMesh();
    }
    // Reached only by a value with no case above, which yields an empty mesh.
    return {};
}

std::optional<PrimitiveType> PrimitiveMesh::FromName(std::string_view name) {
    // A primitive left out of this list can't be found by name, even if Build handles it.
    for (PrimitiveType t :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
          PrimitiveType::Plane, PrimitiveType::Quad, PrimitiveType::Cone})
        if (name == MeshFilter::PrimitiveName(t)) return t;
    return std::nullopt;
}

}  // namespace velkor
