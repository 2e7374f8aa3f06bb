#pragma once
// Draws the loaded scenes into the window, once per frame at the runtime's PresentStep:
//
//   1. the main camera's view (Camera::main(); nothing but a black clear without one): its clear
//      (solid colour, or for Skybox a gradient from the fog or a lightened background colour at the
//      horizon to the background colour overhead), then every enabled MeshRenderer with a primitive
//      MeshFilter on an active object in the camera's culling mask, lit by the first enabled
//      directional light, up to eight point and spot lights and the ambient light, fogged by
//      RenderSettings; opaque materials first (instanced per primitive), then translucent ones
//      (colour alpha below 1) farthest first. When the directional light asks for shadows and the
//      quality level allows them (ShadowFrustum::Wanted), a depth pass from the light over the
//      camera's view (ShadowFrustum::Fit, QualitySettings::shadowDistance and shadowResolution)
//      comes first: opaque renderers with castShadows cast, those with receiveShadows are darkened
//      where the light does not reach (four filtered comparisons); translucent ones neither cast nor receive;
//   2. the blended effects: LineRenderers, ParticleSystems (living particles as soft camera-facing
//      dots) and SpriteRenderers, by sortingOrder then farthest first, depth-tested, fogged;
//   3. the UI over everything at full resolution (UiGeometry): canvases in sort order, images,
//      fills and text in DejaVu Sans.
// The 3D part is drawn at QualitySettings::resolutionScale() of the window's size and stretched to
// it; the UI is always sharp.
//
// PresentStep only draws into the back buffer; the frame loop shows it (Window::SwapBuffers).
// GL stays behind this header. Each pass is its own type with its own GL objects (ShadowPass,
// MeshPass, EffectPass, UiPass, sharing a RenderContext); this one runs them in order.

#include <memory>
#include <string>

#include "platform/core/FrameSystem.h"

namespace velkor {

class Runtime;
class Window;
struct ImagePixels;

class RenderSystem final : public FrameSystem {
   public:
    // What the last Render drew.
    struct Stats {
        int meshInstances = 0;
        int meshesCulled = 0;  // renderers left out of the main view (outside it, or only casting there)
        int meshDrawCalls = 0;
        int shadowCasters = 0;  // instances drawn into the shadow map (0: no shadows this frame)
        int shadowDrawCalls = 0;
        int effectBatches = 0;
        int uiBatches = 0;
        int uiVertices = 0;
        double cpuMilliseconds = 0.0;  // time spent in Render, GL calls issued but not waited for
    };

    // Creates the renderer on the window's current GL context and hands it to the runtime, which
    // owns it from then on. nullptr with a message when GL entry points or shaders are missing.
    static RenderSystem* Install(Runtime& runtime, Window& window, std::string* error);
    // The renderer of the current runtime, or nullptr (headless).
    [[nodiscard]] static RenderSystem* Current();

    ~RenderSystem() override;

    void PresentStep() override;

    // Draws the current state into the back buffer now.
    void Render();
    // Draws the current state and reads the window's pixels back (RGB, row 0 at the top).
    bool Capture(ImagePixels& out);
    // Draws the current state and writes it as a PNG. False with a message on failure.
    bool Screenshot(const std::string& path, std::string* error);
    // Waits until the GPU has finished everything issued (measurements).
    void Finish();

    [[nodiscard]] const Stats& stats() const;

   private:
    RenderSystem();
    struct State;
    std::unique_ptr<State> s_;
};

// RenderSystem::Current()->Screenshot(path), or false with a message when no renderer runs.
bool Screenshot(const std::string& path, std::string* error = nullptr);

}  // namespace velkor
