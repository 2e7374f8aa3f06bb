/*
 * Draws the shadow casters' depths from the sun into a texture and records whether this frame has
 * shadows. Link and CreateMap come first, with a GL context current; then each frame runs
 * BeginFrame, Fit and Draw in that order. Draw uses the frustum Fit stored, so skipping Fit would
 * reuse an earlier frame's placement.
 */
#include "platform/render/ShadowPass.h"

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshPass.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Shaders.h"

namespace velkor {

bool ShadowPass::Link(std::string* error) {
    return c_.Link(program_, shaders::kShadowVertex, shaders::kShadowFragment, error);
}

void ShadowPass::CreateMap() {
    gl.GenTextures(1, &texture_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs this mode: a lookup then returns how the reference depth compares
    // with the stored one, 1 where it is less or equal, instead of the depth itself.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    const GLuint farthest = 0xFFFFFFFFu;  // everything lit until a map is drawn
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  &farthest);
}

void ShadowPass::Release() {
    if (fbo_) gl.DeleteFramebuffers(1, &fbo_);
    if (texture_) gl.DeleteTextures(1, &texture_);
    c_.DeleteProgram(program_);
}

bool ShadowPass::EnsureMap(int size) {
    // A refused framebuffer is remembered along with its size, so it is not rebuilt on each frame
    // until the resolution changes.
    if (fbo_ && size_ == size) return fboOk_;
    if (!fbo_) gl.GenFramebuffers(1, &fbo_);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    // New storage under the same texture name keeps the id from texture() valid, along with the
    // filter and compare settings made in CreateMap.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // can otherwise report the framebuffer incomplete.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    fboOk_ = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!fboOk_)
        Debug::LogOnce(LogLevel::Warning,
                       "the shadow map's framebuffer is incomplete; shadows are not drawn");
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
    return fboOk_;
}

const ShadowFrustum& ShadowPass::Fit(const Camera& camera, const Light& sun) {
    frustum_ = ShadowFrustum::Fit(camera, sun.transform()->forward(), QualitySettings::shadowDistance(),
                                  QualitySettings::shadowResolution());
    return frustum_;
}

void ShadowPass::Draw(MeshPass& meshes) {
    const int size = QualitySettings::shadowResolution();
    if (!EnsureMap(size)) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl.Viewport(0, 0, size, size);
    // glClear obeys the depth mask, so with writes off the previous map's depths would survive the
    // clear.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.Disable(GL_BLEND);
    // Back faces only: a closed shape's far side casts its shadow, so its lit near side never
    // shadows itself (no acne), and a floor's bottom alone is drawn; one-sided planes and quads
    // (floors, decals) cast nothing. The offset pushes depths back by their slope as well.
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_FRONT);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(1.5f, 3.0f);
    gl.UseProgram(program_.id);
    gl.UniformMatrix4fv(c_.U(program_, "uViewProj"), 1, GL_FALSE, frustum_.viewProjection.m.data());
    // The casters are counted apart from the main view's meshes.
    RenderSystem::Stats& stats = c_.stats;
    // DrawCasters adds to the mesh counters, so the difference is moved out and the old values put
    // back: 12 calls before and 17 after give 5 shadow calls, and 12 again.
    const int calls = stats.meshDrawCalls, instances = stats.meshInstances;
    meshes.DrawCasters();
    stats.shadowDrawCalls = stats.meshDrawCalls - calls;
    stats.shadowCasters = stats.meshInstances - instances;
    stats.meshDrawCalls = calls;
    stats.meshInstances = instances;
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindVertexArray(0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set last, so an early return above leaves the frame unshadowed.
    on_ = true;
}

}  // namespace velkor
