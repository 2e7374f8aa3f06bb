#pragma once
// Which mesh an object shows: a built-in primitive ("cube", "sphere", "capsule", "cylinder", "cone",
// "plane", "quad"; unit sized, centred like their colliders, the plane 10 x 10 and the quad 1 x 1
// facing -z) or the asset path of a loaded mesh. The drawing layer logs once and skips a name it
// cannot find.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace velkor {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad, Cone };

class MeshFilter : public Component {
   public:
    std::string mesh = "cube";

    // True for the names of the built-in primitives.
    [[nodiscard]] static bool IsPrimitive(std::string_view name);
    [[nodiscard]] static const char* PrimitiveName(PrimitiveType type);
    [[nodiscard]] bool isPrimitive() const { return IsPrimitive(mesh); }

    static void Reflect(TypeBuilder<MeshFilter>& t);
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::PrimitiveType, "Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad", "Cone");
