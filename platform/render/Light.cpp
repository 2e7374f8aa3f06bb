/*
 * Binds each light setting to a text name; changing a string breaks the files and scripts that use
 * it.
 */
#include "platform/render/Light.h"

namespace velkor {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

}  // namespace velkor
