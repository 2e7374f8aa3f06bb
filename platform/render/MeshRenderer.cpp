/*
 * Finds the mesh filter beside a renderer, or null without an object.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace velkor {

MeshFilter* MeshRenderer::meshFilter() const {
    return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
}

}  // namespace velkor
