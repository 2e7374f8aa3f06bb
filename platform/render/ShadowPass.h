#pragma once
// The directional light's depth map: when the sun asks for shadows and the quality level allows
// them, the shadow casters' depths as the sun sees them over the camera's view (ShadowFrustum::Fit,
// QualitySettings::shadowDistance and shadowResolution), drawn before the main view. Until a map is
// first drawn the texture is 1x1 and "farthest", so the lit program's shadow sampler always has a
// depth texture behind it.

#include <string>

#include "platform/render/RenderContext.h"
#include "platform/render/ShadowFrustum.h"

namespace velkor {

class Camera;
class Light;
class MeshPass;

class ShadowPass {
   public:
    explicit ShadowPass(RenderContext& context) : c_(context), gl(context.gl) {}

    // Links the depth program; false with the driver's message.
    bool Link(std::string* error);
    // The 1x1 placeholder map.
    void CreateMap();
    void Release();

    // Starts a frame without shadows.
    void BeginFrame() { on_ = false; }
    // Places this frame's map over the camera's view as the sun sees it (before the casters are
    // collected, which keeps those that reach it).
    const ShadowFrustum& Fit(const Camera& camera, const Light& sun);
    // Renders the casters' depths into the map placed by Fit. Leaves the default framebuffer
    // bound; the caller sets its own target and viewport afterwards.
    void Draw(MeshPass& meshes);

    // This frame's meshes are shadowed.
    [[nodiscard]] bool on() const { return on_; }
    [[nodiscard]] const ShadowFrustum& frustum() const { return frustum_; }
    [[nodiscard]] GLuint texture() const { return texture_; }

   private:
    // (Re)creates the depth map at `size` texels. False when the driver refuses the framebuffer.
    bool EnsureMap(int size);

    RenderContext& c_;
    gl::Functions& gl;
    RenderContext::Program program_;
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
    bool fboOk_ = false;
    bool on_ = false;
    ShadowFrustum frustum_;
};

}  // namespace velkor
