/*
 * Collects the visible line, particle and sprite components each frame, builds their triangles
 * through EffectGeometry and draws them blended from a single vertex buffer. Link and Create must
 * both have run before Draw, which needs the program and the vertex array. Draw rebuilds the
 * geometry from nothing, uploads it once and then issues one draw call for each batch, in sorted
 * order.
 */
#include "platform/render/EffectPass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteRenderer.h"

namespace velkor {

bool EffectPass::Link(std::string* error) {
    return c_.Link(program_, shaders::kEffectVertex, shaders::kEffectFragment, error);
}

void EffectPass::Create() {
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    // The buffer must be bound before the attribute calls, because each one records the currently
    // bound buffer in the vertex array. Strides and offsets come from EffectVertex and follow
    // changes to its layout.
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                           RenderContext::Offset(offsetof(EffectVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                           RenderContext::Offset(offsetof(EffectVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                           RenderContext::Offset(offsetof(EffectVertex, color)));
}

void EffectPass::Release() {
    gl.DeleteBuffers(1, &vbo_);
    gl.DeleteVertexArrays(1, &vao_);
    c_.DeleteProgram(program_);
}

void EffectPass::Draw(const Matrix4x4& viewProj, Camera& camera, Vector3 eye) {
    effects_.Clear();
    Runtime& rt = Runtime::Current();
    for (LineRenderer* l : rt.FindObjectsOfType<LineRenderer>())
        if (l->enabled() && RenderContext::InMask(camera.cullingMask, l->gameObject()->layer()))
            effects_.AddLine(*l, eye);
    const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    for (ParticleSystem* p : rt.FindObjectsOfType<ParticleSystem>())
        if (p->enabled() && RenderContext::InMask(camera.cullingMask, p->gameObject()->layer()))
            effects_.AddParticles(*p, eye, right, up);
    for (SpriteRenderer* s : rt.FindObjectsOfType<SpriteRenderer>()) {
        if (!s->enabled() || !RenderContext::InMask(camera.cullingMask, s->gameObject()->layer())) continue;
        // A sprite whose texture is unavailable is still drawn, as an untextured quad.
        const bool textured = !s->sprite.empty() && c_.SpriteTexture(s->sprite).ok;
        effects_.AddSprite(*s, textured, eye);
    }
    // Leaves before touching any GL state when there is nothing to draw.
    if (effects_.batches().empty()) return;
    c_.Stream(vbo_, capacity_, effects_.vertices().data(), effects_.vertices().size() * sizeof(EffectVertex));
    gl.UseProgram(program_.id);
    gl.UniformMatrix4fv(c_.U(program_, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
    gl.Uniform1i(c_.U(program_, "uTexture"), 0);
    c_.SetFog(program_, eye);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    // Strips and flat quads must show from both sides, whatever their winding.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(vao_);
    gl.ActiveTexture(GL_TEXTURE0);
    for (const EffectBatch* b : effects_.DrawOrder()) {
        // The enumerator's number goes straight to the shader, so reordering EffectShading changes
        // what the shader receives.
        gl.Uniform1i(c_.U(program_, "uShading"), static_cast<GLint>(b->shading));
        if (b->shading == EffectShading::Sprite)
            gl.BindTexture(GL_TEXTURE_2D, c_.SpriteTexture(b->sprite).id);
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b->first), static_cast<GLsizei>(b->count));
        ++c_.stats.effectBatches;
    }
    // Depth writes must come back on, or a later depth clear would have no effect. Blending stays
    // enabled and culling disabled.
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

}  // namespace velkor
