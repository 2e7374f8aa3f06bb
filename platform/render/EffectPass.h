#pragma once
// The blended effects after the meshes: LineRenderers, ParticleSystems (living particles as soft
// camera-facing dots) and SpriteRenderers in the camera's culling mask, built into one stream
// (EffectGeometry) and drawn by sortingOrder then farthest first, depth-tested without writing
// depth, fogged.

#include <string>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/EffectGeometry.h"
#include "platform/render/RenderContext.h"

namespace velkor {

class Camera;

class EffectPass {
   public:
    explicit EffectPass(RenderContext& context) : c_(context), gl(context.gl) {}

    // Links the effect program; false with the driver's message.
    bool Link(std::string* error);
    // The vertex stream.
    void Create();
    void Release();

    void Draw(const Matrix4x4& viewProj, Camera& camera, Vector3 eye);

   private:
    RenderContext& c_;
    gl::Functions& gl;
    RenderContext::Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    EffectGeometry effects_;
};

}  // namespace velkor
