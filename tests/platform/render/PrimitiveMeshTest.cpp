/*
 * Measures the meshes PrimitiveMesh builds instead of comparing vertex lists, so a shape may be
 * divided differently as long as its size, normals and winding hold. One table of expected bounds
 * and volumes drives both the geometry test and the name test, and a shape is covered by them once
 * it has a row there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/PrimitiveMesh.h"

using namespace velkor;

namespace {

struct Shape {
    PrimitiveType type;
    Vector3 min, max;  // bounds
    // The capsule adds its parts: a middle section of radius 0.5 and height 1, about 0.785, and
    // two half spheres, together about 0.524, give 1.309.
    float volume;      // of the closed solids; 0 for the one-sided sheets
};

// Sizes as documented, the curved volumes of their 24-sided approximations within 3%.
const Shape kShapes[] = {
    {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
    {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * Mathf::PI * 0.125f},
    {PrimitiveType::Capsule,
     {-0.5f, -1.0f, -0.5f},
     {0.5f, 1.0f, 0.5f},
     Mathf::PI * 0.25f + 4.0f / 3.0f * Mathf::PI * 0.125f},
    {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, Mathf::PI * 0.25f * 2.0f},
    {PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Mathf::PI * 0.25f / 3.0f},
    {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, 0.0f},
    {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, 0.0f},
};

TEST(PrimitiveMesh, EveryShapeHasItsSizeUnitNormalsAndOutwardWinding) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(MeshFilter::PrimitiveName(s.type));
        const MeshData m = PrimitiveMesh::Build(s.type);
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out so that the first vertex sets both corners.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], s.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], s.max[axis], 1e-4f) << "axis " << axis;
        }
        // Left-handed, counter-clockwise from the front: the edge cross product points away from the
        // side the normals face. Summed over a closed surface this gives minus six times the volume.
        float volume6 = 0.0f;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& c = m.vertices[m.indices[i + 2]];
            const Vector3 cross = Vector3::Cross(b.position - a.position, c.position - a.position);
            const Vector3 n = a.normal + b.normal + c.normal;
            // The summed normals give the side the triangle should face. Only the sign matters, so
            // neither vector is normalised, and the small allowance lets a triangle without area
            // pass.
            EXPECT_LE(Vector3::Dot(cross, n), 1e-6f) << "triangle " << i / 3 << " faces inwards";
            // Each triangle forms a tetrahedron with the origin, and this triple product is six
            // times its signed volume. Over a closed surface the parts outside the solid cancel;
            // the unit cube sums to 6, which gives 1.
            volume6 -= Vector3::Dot(a.position, Vector3::Cross(b.position, c.position));
        }
        if (s.volume > 0.0f) {
            // Flat sides cut the curves short: a 24-sided outline covers about 98.9% of its
            // circle, well inside the 3% allowed.
            EXPECT_NEAR(volume6 / 6.0f, s.volume, s.volume * 0.03f);
        }
    }
}

TEST(PrimitiveMesh, SheetsFaceTheirDocumentedSide) {
    // The winding test compares triangles with their own normals, so a sheet turned over as a
    // whole would pass it. Here the direction itself is fixed.
    for (const auto& [type, facing] :
         {std::pair{PrimitiveType::Plane, Vector3::up()}, std::pair{PrimitiveType::Quad, Vector3::back()}}) {
        const MeshData m = PrimitiveMesh::Build(type);
        for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.normal, facing) << MeshFilter::PrimitiveName(type);
    }
}

TEST(PrimitiveMesh, NamesMatchTheMeshFilterNames) {
    for (const Shape& s : kShapes)
        EXPECT_EQ(PrimitiveMesh::FromName(MeshFilter::PrimitiveName(s.type)), s.type);
    // Names are matched by exact case, and an asset path is no primitive; both come back without a
    // value.
    EXPECT_FALSE(PrimitiveMesh::FromName("Cube"));
    EXPECT_FALSE(PrimitiveMesh::FromName("meshes/hero"));
    EXPECT_FALSE(PrimitiveMesh::FromName(""));
}

}  // namespace
