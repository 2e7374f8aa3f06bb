#pragma once
// The colours a renderer of a tower enemy had before it froze, one per material, so thawing can bring
// them back. (Our renderers hold one material each.)

#include <vector>

#include "platform/core/Value.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

struct colorRenderer {
    velkor::Ref<velkor::Renderer> renderer;
    std::vector<velkor::Color> originalColors;

    static void Reflect(velkor::RecordBuilder<colorRenderer>& r) {
        r.Field("renderer", &colorRenderer::renderer).Field("originalColors", &colorRenderer::originalColors);
    }
};
