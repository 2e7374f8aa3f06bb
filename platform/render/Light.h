#pragma once
// A light: directional (sun, moon), point (torches) or spot. Intensity multiplies the colour; range
// (point, spot) is where a point light's contribution reaches zero.
//
// Files and scripts name the light's type "lightType": "type" in a scene file is the component's.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace velkor {

enum class LightType { Spot, Directional, Point };

class Light : public Component {
   public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle, degrees
    bool shadows = false;     // drawn only when QualitySettings::shadows() is on too

    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::LightType, "Spot", "Directional", "Point");
