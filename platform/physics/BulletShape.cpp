/*
 * Turns a shape description and a scale into Bullet geometry, plus its offset and bounds in the
 * body frame. Build drops the previous result, validates the input, then either bakes the scale
 * into a new primitive or reuses the mesh tree, wrapped when the scale is not one. shape_ owns
 * nothing: it points into owned_ or bvh_, so it is cleared before either of them goes.
 */
#include "platform/physics/BulletShape.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace velkor::physics::detail {

namespace {

// Bullet's default collision margin; boxes thinner than a few margins get a smaller one so that their
// implicit dimensions stay positive (arrows are thin).
constexpr float kDefaultMargin = 0.04f;
// Floor for half extents and radii, so a zero size or scale still gives a shape with some volume.
constexpr float kMinDimension = 1e-4f;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "meshes hand Vector3 arrays straight to Bullet");

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Runs before Bullet sees the arrays, because Bullet follows the indices without checking them. A
// mesh with indices but no vertices fails at its first index, since even 0 is out of range.
std::string CheckMesh(const TriangleMesh* mesh) {
    if (mesh == nullptr) return "mesh shape without a mesh";
    if (mesh->indices.size() < 3 || mesh->indices.size() % 3 != 0)
        return "mesh shape needs three indices per triangle and at least one triangle (has " +
               std::to_string(mesh->indices.size()) + " indices)";
    for (uint32_t i : mesh->indices)
        if (i >= mesh->vertices.size())
            return "mesh index " + std::to_string(i) + " out of range (" +
                   std::to_string(mesh->vertices.size()) + " vertices)";
    for (const Vector3& v : mesh->vertices)
        if (!Finite(v)) return "mesh vertex is not a finite number";
    return {};
}

}  // namespace

// Defaulted here, where the Bullet types are complete; the header only forward-declares them and
// unique_ptr needs the full type to delete.
BulletShape::BulletShape() = default;
BulletShape::~BulletShape() = default;
BulletShape::BulletShape(BulletShape&&) noexcept = default;
BulletShape& BulletShape::operator=(BulletShape&&) noexcept = default;

// Releases users before what they use: the scaled view refers to the tree, the tree to the mesh
// interface, and the interface to the mesh's arrays.
void BulletShape::Reset() {
    shape_ = nullptr;
    owned_.reset();
    bvh_.reset();
    meshInterface_.reset();
    bvhMesh_.reset();
}

// Offset() and Bounds() describe the new shape only after an empty return; a failed build can
// leave earlier values in them.
std::string BulletShape::Build(const ShapeDesc& desc, Vector3 scale) {
    shape_ = nullptr;
    owned_.reset();
    scale_ = scale;
    if (!Finite(desc.center) || !Finite(scale)) return "shape center or scale is not a finite number";
    // The offset keeps the sign of the scale while the dimensions below use its absolute value:
    // center x 2 at scale -3 sits at -6, but a box edge of 2 becomes 6.
    offset_ = Vector3::Scale(desc.center, scale);
    const Vector3 s = Abs(scale);
    // A mesh keeps its tree here, so that a mere change of scale can reuse it below.
    if (desc.type != ShapeType::Mesh) {
        bvh_.reset();
        meshInterface_.reset();
        bvhMesh_.reset();
    }

    switch (desc.type) {
        case ShapeType::Box: {
            if (!Finite(desc.size)) return "box size is not a finite number";
            Vector3 half = Vector3::Scale(Abs(desc.size), s) * 0.5f;
            half = Vector3::Max(half, {kMinDimension, kMinDimension, kMinDimension});
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float thinnest = std::min({half.x, half.y, half.z});
            // The margin is a quarter of the thinnest half extent, capped at the default: a half
            // extent of 0.02 gives 0.005, and from 0.16 upwards it stays 0.04.
            box->setMargin(std::min(kDefaultMargin, thinnest * 0.25f));
            owned_ = std::move(box);
            bounds_ = {offset_, half};
            break;
        }
        case ShapeType::Sphere: {
            if (!std::isfinite(desc.radius)) return "sphere radius is not a finite number";
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
            const float r = std::max(std::fabs(desc.radius) * std::max({s.x, s.y, s.z}), kMinDimension);
            owned_ = std::make_unique<btSphereShape>(r);
            bounds_ = {offset_, {r, r, r}};
            break;
        }
        case ShapeType::Capsule: {
            if (!std::isfinite(desc.radius) || !std::isfinite(desc.height))
                return "capsule radius or height is not a finite number";
            if (desc.direction < 0 || desc.direction > 2)
                return "capsule direction must be 0, 1 or 2 (is " + std::to_string(desc.direction) + ")";
            const int axis = desc.direction;
            const float axial = s[axis];
            // The two axes across the capsule; for direction 1 these are 2 and 0.
            const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::fabs(desc.radius) * radial, kMinDimension);
            // Height includes the caps, but Bullet wants only the cylinder between them. At unit
            // scale, radius 0.5 and height 2 give a cylinder of 1; height 0.5 is raised to 1,
            // leaving a cylinder of 0.
            const float total = std::max(std::fabs(desc.height) * axial, 2.0f * r);
            const float cylinder = total - 2.0f * r;
            if (axis == 0)
                owned_ = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                owned_ = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                owned_ = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            Vector3 half{r, r, r};
            half[axis] = total * 0.5f;
            bounds_ = {offset_, half};
            break;
        }
        case ShapeType::Mesh: {
            // Compares the mesh pointer, not its contents, so triangles edited in place would not
            // cause a rebuild.
            if (desc.mesh != bvhMesh_ || !bvh_) {
                bvh_.reset();
                meshInterface_.reset();
                bvhMesh_.reset();
                std::string error = CheckMesh(desc.mesh.get());
                if (!error.empty()) return error;
                const TriangleMesh& mesh = *desc.mesh;
                // Bullet only reads through these pointers; the shared mesh stays alive in bvhMesh_.
                auto* indices = reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.indices.data()));
                auto* vertices = const_cast<float*>(&mesh.vertices.data()->x);
                meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(mesh.indices.size() / 3), indices,
                    static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(mesh.vertices.size()), vertices,
                    static_cast<int>(sizeof(Vector3)));
                bvh_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true, true);
                bvhMesh_ = desc.mesh;
                // Only vertices that a triangle uses count towards the bounds; a stray one does
                // not enlarge them.
                meshMin_ = meshMax_ = mesh.vertices[mesh.indices[0]];
                for (uint32_t i : mesh.indices) {
                    meshMin_ = Vector3::Min(meshMin_, mesh.vertices[i]);
                    meshMax_ = Vector3::Max(meshMax_, mesh.vertices[i]);
                }
            }
            // At unit scale the tree itself serves and owned_ stays empty.
            if (scale == Vector3{1, 1, 1}) {
                shape_ = bvh_.get();
            } else {
                owned_ = std::make_unique<btScaledBvhTriangleMeshShape>(bvh_.get(), ToBt(scale));
            }
            const Vector3 a = Vector3::Scale(meshMin_, scale), b = Vector3::Scale(meshMax_, scale);
            // A negative scale swaps the ends, so they are sorted again: -1 to 2 at scale -2 gives
            // 2 and -4, hence lo -4 and hi 2.
            const Vector3 lo = Vector3::Min(a, b), hi = Vector3::Max(a, b);
            bounds_ = {offset_ + (lo + hi) * 0.5f, (hi - lo) * 0.5f};
            break;
        }
    }
    if (owned_) shape_ = owned_.get();
    return {};
}

}  // namespace velkor::physics::detail
