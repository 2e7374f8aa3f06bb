#pragma once
// The main camera's clear (solid colour, or the sky gradient) and the lit meshes: every enabled
// MeshRenderer with a primitive MeshFilter in the camera's culling mask, opaque ones instanced per
// primitive and variant, then the sky where nothing opaque was drawn, then translucent ones
// farthest first. The instances are collected and uploaded once a frame (Prepare), for the shadow
// pass's casters and for the main view; each view keeps only the instances whose bounding sphere
// reaches its clip volume.
//
// The lit program is compiled per combination of shadows on or off, the number of point lights
// and the fog mode (the software rasterisers run every side of a branch, so what a frame does not
// use must not be in its program); a variant is built the first time a frame needs it.

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderContext.h"

namespace velkor {

class Camera;
class FrustumPlanes;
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

    // Collects this frame's instances and uploads them once for the shadow and the main pass:
    // those that reach `viewProj`'s clip volume for the main view, and when `casterViewProj` is
    // given the shadow casters that reach its volume.
    void Prepare(const Camera& camera, Vector3 eye, const Matrix4x4& viewProj,
                 const Matrix4x4* casterViewProj);
    // No shadow casters this frame.
    [[nodiscard]] bool noCasters() const { return casterRanges_.empty(); }
    // The camera's clear.
    void Clear(Camera& camera, const Matrix4x4& viewProj, Vector3 eye);
    // The opaque instances, the sky (for a Skybox camera), then the translucent instances, lit by
    // `sun`, the nearby lights and the ambient light, and shadowed when `shadows` drew a map this
    // frame.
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
        float radius = 0.0f;  // of the bounding sphere about the mesh's origin
    };
    struct Range {
        int type;
        bool mirrored;
        size_t first, count;
    };

    void Collect(const Camera& camera, Vector3 eye, const Matrix4x4& viewProj,
                 const Matrix4x4* casterViewProj);
    // The lit program for this frame's features, built on first use; the general one (which reads
    // them from uniforms) when a variant does not build.
    RenderContext::Program& LitProgram(bool shadows, int pointLights);
    // The point and spot lights for this frame: the kMaxPointLights whose reach comes closest to
    // the eye, in that order, less those whose reach is wholly outside the view.
    static std::vector<Light*> NearbyLights(Vector3 eye, const FrustumPlanes& view);
    void SetLights(RenderContext::Program& lit, Light* sun, const std::vector<Light*>& nearby,
                   const ShadowPass& shadows);
    void DrawSky();
    void DrawInstances(int type, bool mirrored, size_t firstInstance, size_t count);

    RenderContext& c_;
    gl::Functions& gl;
    RenderContext::Program lit_, sky_;
    std::unordered_map<int, RenderContext::Program> litVariants_;
    // The sky's uniforms, from Clear to Draw.
    bool skyPending_ = false;
    Matrix4x4 skyInverseViewProj_;
    Vector3 skyEye_;
    Color skyZenith_, skyHorizon_, skyGround_;
    std::array<MeshBuffers, kPrimitiveCount> meshes_{};
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    GLuint skyVao_ = 0;
    // Opaque instances in the main view per primitive and variant: bit 0 mirrored, bit 1 casts no
    // shadow (kept apart so the draw order stays that of one list per variant).
    std::array<std::array<std::vector<Instance>, 4>, kPrimitiveCount> opaque_;
    // Shadow casters in the light's view per primitive, plain and mirrored.
    std::array<std::array<std::vector<Instance>, 2>, kPrimitiveCount> casters_;
    std::vector<Range> ranges_, casterRanges_;
    size_t translucentFirst_ = 0;
    std::vector<Translucent> translucent_;
    std::vector<Instance> upload_;
};

}  // namespace velkor
