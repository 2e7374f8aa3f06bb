/*
 * Checks and supplies primitive mesh names from one table.
 */
#include "platform/render/MeshFilter.h"

namespace velkor {

namespace {
// PrimitiveName indexes this by enum value, so the order must match PrimitiveType: Cube is 3 and
// gives "cube".
constexpr const char* kPrimitiveNames[] = {"sphere", "capsule", "cylinder", "cube", "plane", "quad", "cone"};
}  // namespace

bool MeshFilter::IsPrimitive(std::string_view name) {
    for (const char* n : kPrimitiveNames)
        if (name == n) return true;
    return false;
}

const char* MeshFilter::PrimitiveName(PrimitiveType type) {
    return kPrimitiveNames[static_cast<int>(type)];
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh);
}

}  // namespace velkor
