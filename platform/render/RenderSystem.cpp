/*
 * Runs one frame through the passes and can read the result back as a picture. Install loads the
 * GL entry points, links the shaders, creates the GL objects and then gives the renderer to the
 * runtime. PresentStep, Render and Capture all go through State::Render, which fits and draws
 * shadows first, then the 3D view, then the UI. The passes share one RenderContext, which also
 * collects the frame's figures. GL work depends on the window still existing, which State checks
 * through a weak pointer.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectPass.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/MeshPass.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderContext.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/UiPass.h"

namespace velkor {

// The passes in the order they draw, the scaled 3D target, and the window drawn into.
struct RenderSystem::State {
    Window* window = nullptr;
    // Expires with the window's lifetime token, so the renderer can outlive the window without
    // calling GL on a context that is gone.
    std::weak_ptr<void> alive;
    // Members are initialised in declaration order, so the context must stay above the gl
    // reference and the passes built from it.
    RenderContext context;
    gl::Functions& gl = context.gl;
    ShadowPass shadows{context};
    MeshPass meshes{context};
    EffectPass effects{context};
    UiPass ui{context};
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    int fboWidth = 0, fboHeight = 0;

    [[nodiscard]] bool Alive() const { return !alive.expired(); }

    bool EnsureTarget(int width, int height) {
        if (fbo && fboWidth == width && fboHeight == height) return true;
        // The GL names are made once; a change of size only gives the same renderbuffers new
        // storage.
        if (!fbo) {
            gl.GenFramebuffers(1, &fbo);
            gl.GenRenderbuffers(1, &fboColor);
            gl.GenRenderbuffers(1, &fboDepth);
        }
        gl.BindRenderbuffer(GL_RENDERBUFFER, fboColor);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, fboDepth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth);
        const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        fboWidth = width;
        fboHeight = height;
        if (!ok)
            Debug::LogOnce(LogLevel::Warning,
                           "the scaled 3D view cannot be made; drawing at full resolution");
        return ok;
    }

    void Render() {
        // Returning here comes before the figures are reset, so stats() still shows the last frame
        // drawn.
        if (!Alive() || !Runtime::HasCurrent()) return;
        const auto t0 = std::chrono::steady_clock::now();
        context.stats = Stats{};
        // A window without area would give a zero size; at least 1 keeps the targets and viewports
        // valid.
        const int width = std::max(window->drawableWidth(), 1);
        const int height = std::max(window->drawableHeight(), 1);
        Camera* camera = Camera::main();

        const float scale = std::clamp(QualitySettings::resolutionScale(), 0.25f, 1.0f);
        // Rounded to the nearest pixel and at least 1: a width of 1366 at scale 0.75 is 1024.5 and
        // becomes 1025.
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        // The size test comes before EnsureTarget, so at full resolution, or without a camera, no
        // offscreen target is made.
        const bool scaled = camera && (sw != width || sh != height) && EnsureTarget(sw, sh);

        Light* sun = nullptr;
        shadows.BeginFrame();
        if (camera) {
            sun = MeshPass::FindSun();
            const Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
            const bool wantShadows = ShadowFrustum::Wanted(sun);
            // Null when no shadows are wanted, which tells Prepare that there is no light view to
            // gather casters for.
            const Matrix4x4* casterViewProj =
                wantShadows ? &shadows.Fit(*camera, *sun).viewProjection : nullptr;
            // Prepare must run before noCasters() is asked and before the shadow and main draws,
            // which use what it gathered.
            meshes.Prepare(*camera, camera->transform()->position(), viewProj, casterViewProj);
            // Without casters in its reach the map would be empty: everything is lit.
            if (wantShadows && !meshes.noCasters()) shadows.Draw(meshes);
        }

        // Bound after the shadow step, so the main view does not depend on the framebuffer and
        // viewport that step left behind.
        gl.BindFramebuffer(GL_FRAMEBUFFER, scaled ? fbo : 0);
        gl.Viewport(0, 0, scaled ? sw : width, scaled ? sh : height);
        // Clears obey the scissor box and the write masks, so state left over from the previous
        // frame could otherwise crop or block them.
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.DepthMask(GL_TRUE);
        if (camera) {
            const Vector3 eye = camera->transform()->position();
            const Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
            meshes.Clear(*camera, viewProj, eye);
            meshes.Draw(viewProj, sun, eye, shadows);
            effects.Draw(viewProj, *camera, eye);
        } else {
            gl.ClearColor(0, 0, 0, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (scaled) {
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Only colour is copied: the UI needs no scene depth, and GL allows linear filtering
            // for colour but not for depth. This has to happen before the UI, which is drawn
            // straight into the window at full size.
            gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        gl.Viewport(0, 0, width, height);
        ui.Draw(width, height);
        context.stats.cpuMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    void Release() {
        // With the window gone its GL objects are gone too, and there is no context left to delete
        // them on.
        if (!Alive()) return;
        meshes.Release();
        effects.Release();
        ui.Release();
        context.Release();
        // The framebuffer and both renderbuffers are created together, so one id stands for all
        // three.
        if (fbo) {
            gl.DeleteFramebuffers(1, &fbo);
            const GLuint rbs[] = {fboColor, fboDepth};
            gl.DeleteRenderbuffers(2, rbs);
        }
        shadows.Release();
    }
};

RenderSystem::RenderSystem() : s_(std::make_unique<State>()) {}

// Defined in this file because the unique_ptr can only destroy State where the type is complete.
RenderSystem::~RenderSystem() {
    s_->Release();
}

RenderSystem* RenderSystem::Install(Runtime& runtime, Window& window, std::string* error) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    State& s = *rs->s_;
    s.window = &window;
    s.alive = window.lifetime();
    std::string missing;
    if (!gl::LoadFunctions(s.context.gl, &Window::GetProcAddress, &missing)) {
        if (error) *error = "OpenGL entry points are missing: " + missing;
        return nullptr;
    }
    std::string why;
    // The chain stops at the first pass that fails, so `why` holds that pass's message.
    if (!s.meshes.Link(&why) || !s.effects.Link(&why) || !s.ui.Link(&why) || !s.shadows.Link(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    std::string fontError;
    // A missing font is only logged, unlike a shader failure: the rest of the picture can do
    // without text.
    if (!s.ui.LoadFont(&fontError))
        Debug::LogError(fontError + " (install fonts-dejavu-core); UI text is not drawn");
    s.meshes.CreateMeshes();
    s.effects.Create();
    s.ui.CreateBuffers();
    s.meshes.CreateSky();
    s.shadows.CreateMap();
    s.ui.CreateFontTexture();
    // Taken before the move empties rs; the object itself stays where it is, so the pointer
    // remains good while the runtime owns it.
    RenderSystem* raw = rs.get();
    runtime.AdoptSystem(std::move(rs));
    return raw;
}

RenderSystem* RenderSystem::Current() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::PresentStep() {
    s_->Render();
}
void RenderSystem::Render() {
    s_->Render();
}

bool RenderSystem::Capture(ImagePixels& out) {
    State& s = *s_;
    if (!s.Alive()) return false;
    // Drawn afresh because the back buffer's contents are undefined after a swap; the pixels are
    // read before the next one.
    s.Render();
    const int w = std::max(s.window->drawableWidth(), 1), h = std::max(s.window->drawableHeight(), 1);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s.gl.ReadBuffer(GL_BACK);
    s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    s.gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    out.width = w;
    out.height = h;
    out.channels = 3;
    out.data.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // GL's rows start at the bottom; pictures start at the top.
    for (int y = 0; y < h; ++y) {
        // Row y comes from source row h - 1 - y: at height 1080, picture row 0 is GL row 1079.
        // Source pixels take 4 bytes and target pixels 3, as alpha is dropped.
        const std::uint8_t* src = rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        std::uint8_t* dst = out.data.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

bool RenderSystem::Screenshot(const std::string& path, std::string* error) {
    ImagePixels image;
    if (!Capture(image)) {
        if (error) *error = "cannot take a screenshot: the window is closed";
        return false;
    }
    return ImageFile::WritePng(path, image, error);
}

void RenderSystem::Finish() {
    if (s_->Alive()) s_->gl.Finish();
}

// The reference is to live figures that the next Render resets; copy them to compare frames.
const RenderSystem::Stats& RenderSystem::stats() const {
    return s_->context.stats;
}

bool Screenshot(const std::string& path, std::string* error) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        if (error) *error = "cannot take a screenshot: no renderer runs (headless)";
        return false;
    }
    return rs->Screenshot(path, error);
}

}  // namespace velkor
