#pragma once
// The main camera's clear (solid colour, or the sky gradient) and the lit meshes: every enabled
// MeshRenderer with a primitive MeshFilter in the camera's culling mask, opaque ones instanced per
// primitive and variant, then translucent ones farthest first. The instances are collected and
// uploaded once a frame (Prepare), for the shadow pass's casters and for the main view.

#include <array>
#include <cstddef>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderContext.h"

namespace velkor {

class Camera;
class Light;
class ShadowPass;

class MeshPass {
   public:
    explicit MeshPass(RenderContext& context) : c_(context), gl(context.gl) {}

    // Links the lit and sky programs; false with the driver's message.
    bool Link(std::string* error);
    // The primitives' vertex buffers and the instance stream.
    void CreateMeshes();
    // The empty vertex array the sky's full-screen triangle is drawn with.
    void CreateSky();
    void Release();

    // The first enabled directional light with some intensity.
    [[nodiscard]] static Light* FindSun();

    // Collects this frame's instances and uploads them once for the shadow and the main pass.
    void Prepare(const Camera& camera, Vector3 eye);
    // Nothing to draw this frame.
    [[nodiscard]] bool empty() const { return upload_.empty(); }
    // The camera's clear.
    void Clear(Camera& camera, const Matrix4x4& viewProj, Vector3 eye);
    // The opaque, then the translucent instances, lit by `sun`, the nearby lights and the ambient
    // light, and shadowed when `shadows` drew a map this frame.
    void Draw(const Matrix4x4& viewProj, Light* sun, Vector3 eye, const ShadowPass& shadows);
    // The opaque instances that cast shadows, with whatever program and state the caller set.
    void DrawCasters();

   private:
    static constexpr int kPrimitiveCount = 7;

    // One mesh instance as the lit shader reads it (attributes 2-10).
    struct Instance {
        std::array<float, 16> model;
        std::array<float, 12> normal;  // three columns of the normal matrix, each padded to four
        std::array<float, 4> color;
        std::array<float, 4> emission;  // rgb, then 1 when the surface receives shadows
    };
    static_assert(sizeof(Instance) == 36 * sizeof(float));
    struct Translucent {
        Instance instance;
        int primitive = 0;
        bool mirrored = false;
        float distance = 0.0f;
    };
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Range {
        int type;
        bool mirrored;
        bool casts;
        size_t first, count;
    };

    void Collect(const Camera& camera, Vector3 eye);
    void SetLights(Light* sun, Vector3 eye, const ShadowPass& shadows);
    void DrawInstances(int type, bool mirrored, size_t firstInstance, size_t count);

    RenderContext& c_;
    gl::Functions& gl;
    RenderContext::Program lit_, sky_;
    std::array<MeshBuffers, kPrimitiveCount> meshes_{};
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    GLuint skyVao_ = 0;
    // Opaque instances per primitive and variant: bit 0 mirrored, bit 1 casts no shadow.
    std::array<std::array<std::vector<Instance>, 4>, kPrimitiveCount> opaque_;
    std::vector<Range> ranges_;
    size_t translucentFirst_ = 0;
    std::vector<Translucent> translucent_;
    std::vector<Instance> upload_;
};

}  // namespace velkor
