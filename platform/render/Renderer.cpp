#include "platform/render/Renderer.h"

namespace velkor {

Material& Renderer::material() {
    if (!own_) own_ = shared_ ? *shared_ : Material{};
    return *own_;
}

const Material& Renderer::drawMaterial() const {
    static const Material kDefault{};
    if (own_) return *own_;
    if (shared_) return *shared_;
    return kDefault;
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
    // "material" and "sharedMaterial" are added by RegisterRenderTypes (they need their own copy rule).
}

}  // namespace velkor
