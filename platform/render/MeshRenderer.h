#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material (see Renderer).

#include "platform/render/Renderer.h"

namespace velkor {

class MeshFilter;

class MeshRenderer : public Renderer {
   public:
    // The filter on the same object; nullptr draws nothing.
    [[nodiscard]] MeshFilter* meshFilter() const;
};

}  // namespace velkor
